/*
 * Builds shared screen pieces out of scene primitives and tests touches against an object's box.
 * Texts are created first and positioned afterwards, because their width and height are read from
 * the created object. No state is kept between calls: whatever is drawn belongs to the parent
 * passed in.
 */
#include "shell/Widgets.h"

#include <algorithm>

#include "core/Datos.h"
#include "core/Palette.h"

namespace zelvo {

ButtonLook primaryButton() { return {palette::kPrimary, palette::kPrimary, palette::kOnPrimary}; }
ButtonLook softButton() { return {palette::kPrimarySoft, rt::rgb(0xB7CCEE), palette::kPrimaryDark}; }
ButtonLook outlineButton() { return {palette::kPanel, palette::kPrimary, palette::kPrimary}; }
ButtonLook dangerButton() { return {palette::kWarn, palette::kWarn, palette::kOnPrimary}; }

Button drawButton(rt::Scene& scene, rt::Obj parent, float x, float y, float w, float h, const std::string& label,
                  const ButtonLook& look, float fontSize, const char* font) {
  Button b;
  b.group = scene.group(parent);
  // The radius is half the height up to 22: a 40-high button gets 20 and fully round ends, a
  // 60-high one gets 22.
  b.face = scene.roundedRect(b.group, x, y, w, h, std::min(h / 2, 22.0f));
  b.face.fill(look.face).stroke(look.border, 2);
  rt::Obj t = scene.text(b.group, rt::TextDesc{label, font, fontSize, 0, 0, look.label});
  t.pos(x + (w - t.width()) / 2, y + (h - t.height()) / 2);
  b.label = t;
  return b;
}

rt::Obj titleBetweenRules(rt::Scene& scene, rt::Obj parent, const rt::TextDesc& desc, float cx, float left, float right,
                          rt::Color line) {
  constexpr float kClear = 14;
  rt::Obj title = centredText(scene, parent, desc, cx);
  const float lineY = desc.y + title.height() / 2;
  // With `left` 40 and the title at 50 the width would be -4; the clamp gives 0.
  scene.rect(parent, left, lineY, std::max(0.0f, title.x() - kClear - left), 2).fill(line);
  const float after = title.x() + title.width() + kClear;
  scene.rect(parent, after, lineY, std::max(0.0f, right - after), 2).fill(line);
  return title;
}

bool touchInside(const rt::Obj& obj, const rt::TouchEvent& e) {
  if (!obj) return false;
  // Right and bottom edges are excluded, so of two boxes sharing an edge only one matches.
  return e.x >= obj.x() && e.x < obj.x() + obj.width() && e.y >= obj.y() && e.y < obj.y() + obj.height();
}

void backgroundWithTitle(rt::Scene& scene, rt::Obj parent, const std::string& title) {
  scene.image(parent, "images/color_fondo.png", 0, 0, 720, 1280);
  centredText(scene, parent, rt::TextDesc{title, rt::kAppFont, 40, 0, 100, palette::kPrimaryDark}, 360);
}

}  // namespace zelvo
