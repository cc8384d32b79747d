#pragma once
// Where the homes screen puts things, in canvas points: title, selector, the add
// form (labels above their fields, "Enviar" below), the current home and the home
// rows of the choose section, and the delete-all button. Everything stays above
// the bottom bar, whose top edge is at 1160 at the highest.
#include <cstddef>

namespace zelvo::homes::layout {

inline constexpr float kTitleY = 34;
inline constexpr float kSelectorX = 60, kSelectorY = 112, kSelectorW = 600, kSelectorH = 64;

// The section's card and its header.
inline constexpr float kCardX = 30, kCardY = 204, kCardW = 660;
inline constexpr float kHeaderY = 226;

// Add form.
inline constexpr float kFieldX = 60, kFieldW = 600, kFieldH = 62;
inline constexpr float kLabelY[3] = {290, 400, 510};
inline constexpr float kFieldY[3] = {324, 434, 544};
inline constexpr float kSendY = 636, kSendW = 215, kSendH = 59;
inline constexpr float kAddEnd = 720;

// Choose section.
inline constexpr float kCurrentX = 50, kCurrentY = 278, kCurrentW = 620;
inline constexpr float kTextX = 66;
inline constexpr float kBandH = 50;
// Home rows keep their height; more than fit above the bar scroll.
inline constexpr float kRowHeight = 84;
inline constexpr float kRowTextMin = 20;  // a long row text shrinks to this, then is cut
inline constexpr float kDeleteW = 130;
inline constexpr float kListEnd = 1150;

// Delete-all section.
inline constexpr float kDeleteAllY = 300, kDeleteAllW = 260, kDeleteAllH = 64;
inline constexpr float kDeleteEnd = 400;

}  // namespace zelvo::homes::layout
