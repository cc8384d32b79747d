#pragma once
// Drawing helpers of the homes screen: texts centred or shrunk to fit a width, and
// a flat button (a rounded box with its label centred on it, the box taking the
// touches). They only draw; the screen attaches what a touch does.
#include <string>

#include "runtime/Scene.h"

namespace zelvo::homes {

// `spec.x` is ignored: the text is centred on `centreX`.
rt::Obj textoCentrado(rt::Scene& scene, rt::Obj parent, rt::TextSpec spec, float centreX);

// The whole text, its size lowered (down to a legible minimum) until it is no
// wider than `maxW`.
rt::Obj textoAjustado(rt::Scene& scene, rt::Obj parent, rt::TextSpec spec, float maxW);

struct BotonSpec {
  float x = 0, y = 0, w = 200, h = 60;
  float radius = 14;
  std::string label;
  float labelSize = 28;
  rt::Color fill;
  rt::Color labelColor;
};

// Returns the box, which is the object to give a touch listener.
rt::Obj boton(rt::Scene& scene, rt::Obj parent, const BotonSpec& spec);

}  // namespace zelvo::homes
