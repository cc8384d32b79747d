/*
 * Picks the bar's heights from the device; 1334 by 750 pixels compares 133400 with 124500 and
 * gives 1215.
 */
#include "shell/BarLayout.h"

#include <cstdint>

namespace zelvo {

float barTop(const rt::DeviceInfo& device) {
  const int64_t h = device.pixelHeight, w = device.pixelWidth;
  return h * 100 > w * 166 ? 1215 : 1160;
}

float barLabelTop(float top, const std::string& model) { return top + 7 - (model == "iPhone" ? 0 : 3); }

}  // namespace zelvo
