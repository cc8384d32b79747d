#pragma once
// Colours of display objects: 8-bit RGBA, opaque unless said otherwise.
#include <cstdint>

namespace rt {

struct Color {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Color&) const = default;
};

// 0xRRGGBB, opaque.
constexpr Color rgb(uint32_t hex) {
  return Color{uint8_t((hex >> 16) & 0xff), uint8_t((hex >> 8) & 0xff), uint8_t(hex & 0xff), 255};
}
constexpr Color rgba(uint32_t hex, uint8_t alpha) {
  Color c = rgb(hex);
  c.a = alpha;
  return c;
}
constexpr Color kTransparent{0, 0, 0, 0};

}  // namespace rt
