/*
 * Works out label sizes and bar heights for the day view's bars, and draws the heading with a rule
 * on either side.
 */
#include "screens/programming/ProgrammeLayout.h"

#include <algorithm>

#include "core/Palette.h"
#include "shell/Widgets.h"

namespace zelvo::programmeLayout {

LabelSize barLabel(float width) {
  if (width > 75) return LabelSize::Large;
  if (width > 57 && width < 75) return LabelSize::Small;
  return LabelSize::None;
}

float labelTextSize(LabelSize e) { return e == LabelSize::Large ? 24 : 18; }

float barHeight(double value, double highest) {
  // Written as a negated comparison, so a NaN highest also takes the fixed height.
  if (!(highest > 0)) return kBarHeightWithoutScale;
  return std::clamp(float(kBarMaxH * value / highest), 0.0f, kBarMaxH);
}

rt::Obj headerBetweenRules(rt::Scene& scene, rt::Obj parent, const std::string& text, float y, float size) {
  rt::Obj t =
      centredText(scene, parent, rt::TextDesc{text, rt::kSystemBoldFont, size, 0, y, palette::kPrimaryDark}, 360);
  const float mid = y + t.height() / 2;
  // The rules stop 14 short of the text and are left out when it reaches past the 40 and 680
  // margins.
  const float left = t.x() - 14, right = t.x() + t.width() + 14;
  if (left > 40) scene.rect(parent, 40, mid, left - 40, 2).fill(palette::kLine);
  if (right < 680) scene.rect(parent, right, mid, 680 - right, 2).fill(palette::kLine);
  return t;
}

}  // namespace zelvo::programmeLayout
