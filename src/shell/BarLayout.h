#pragma once
// Where the bottom bar sits: its top edge by the screen's pixel aspect ratio, and
// the top of its labels by the phone model.
#include <string>

#include "runtime/Platform.h"

namespace zelvo {

// 1215 when pixel height / pixel width is greater than 1.66, else 1160 (exactly
// 1.66 gives 1160). Compared in whole numbers, so no rounding decides it.
float barTop(const rt::DeviceInfo& device);

// Where the labels end at the latest: the bar's artwork spans x 5 to 715, its face
// 6 to 714 with corners of radius 12; a label stays 6 clear of the right corner.
inline constexpr float kBarLabelsRight = 714 - 12 - 6;

// The bar's top edge + 7, raised 3 more on every model other than "iPhone".
float barLabelTop(float top, const std::string& model);

}  // namespace zelvo
