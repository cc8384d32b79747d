/*
 * Draws texts and flat buttons, measuring text before creation to choose its size or afterwards to
 * centre it.
 */
#include "store/HomesWidgets.h"

namespace zelvo::homes {

namespace {
constexpr float kTamanoMinimo = 18;
}

rt::Obj textoCentrado(rt::Scene& scene, rt::Obj parent, rt::TextSpec spec, float centreX) {
  rt::Obj t = scene.text(parent, spec);
  t.pos(centreX - t.width() / 2, spec.y);
  return t;
}

rt::Obj textoAjustado(rt::Scene& scene, rt::Obj parent, rt::TextSpec spec, float maxW) {
  // Size 24 is tried at 24, 22 and 20, then settles at 18 unmeasured, so a long text can still
  // exceed `maxW`.
  while (spec.size > kTamanoMinimo && scene.metrics().measure(spec.font, spec.size, spec.text).width > maxW)
    spec.size -= 2;
  return scene.text(parent, spec);
}

rt::Obj boton(rt::Scene& scene, rt::Obj parent, const BotonSpec& s) {
  rt::Obj box = scene.roundedRect(parent, s.x, s.y, s.w, s.h, s.radius);
  box.fill(s.fill);
  rt::Obj t = scene.text(parent, rt::TextSpec{s.label, rt::kAppFont, s.labelSize, 0, 0, s.labelColor});
  t.pos(s.x + (s.w - t.width()) / 2, s.y + (s.h - t.height()) / 2);
  return box;
}

}  // namespace zelvo::homes
