#pragma once
// Where the programming screen draws: the week rows and their runs, the day view's
// bars and their labels, and the header between two lines that the views and the
// editors share. Geometry is pure so the thresholds can be checked by number.
#include <string>

#include "runtime/Scene.h"

namespace zelvo::programmeLayout {

// Week view: row d (1-7) has its top at d × 122 + 205; runs 35 high along it.
inline constexpr float kActionBarY = 180;
inline constexpr float kRowScaleX = 30, kRowScaleW = 660, kRowScaleH = 73, kRunH = 35;
inline float dayRowY(int day) { return float(day) * 122 + 205; }
inline float weekSpanX(int first) { return 28 + float(first) * 646 / 96; }
inline float weekSpanWidth(int first, int last) { return float(last - first + 1) * 646 / 96; }
// A week run carries its value when wider than 54 points (9 quarter hours or more).
inline bool showsWeekLabel(float width) { return width > 54; }

// Day view: the scale's plot from y 264 to its baseline at y 474.
inline constexpr float kScaleX = 32, kScaleY = 264, kScaleW = 660, kScaleH = 251;
inline constexpr float kBaseY = 474, kBarMaxH = 211;
inline float barX(int first) { return 31 + float(first) * 643 / 96; }
inline float barWidth(int first, int last) { return float(last - first + 1) * 643 / 96; }

enum class LabelSize { None, Small, Large };
// 9 to 11 quarter hours: small (bold 18); 12 or more: large (24); fewer: none.
LabelSize barLabel(float width);
float labelTextSize(LabelSize e);

// 211 × value / highest. A day whose highest value is not above 0 has no scale:
// every bar then stands at a small fixed height.
float barHeight(double value, double highest);
inline constexpr float kBarHeightWithoutScale = 36;
// Thinner bars than this could not be seen or touched.
inline constexpr float kBarMinDrawnH = 4;

// `text` centred on x 360 at `y`, with a line on either side at its middle.
rt::Obj headerBetweenRules(rt::Scene& scene, rt::Obj parent, const std::string& text, float y, float size);

}  // namespace zelvo::programmeLayout
