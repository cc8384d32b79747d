#pragma once
// Writes 8-bit PNG files with libpng, straight from rows in memory: the canvas
// (32-bit words 0x00RRGGBB, stored as B, G, R, unused) or an RGBA bitmap. Set
// for speed over size: the lightest deflate level and one cheap row filter,
// which keep a 720 x 1280 screenshot to a few milliseconds of CPU.
#include <cstdint>
#include <string>

#include "runtime/Result.h"

namespace rt {

enum class PngRows {
  Xrgb32,  // bytes B, G, R, unused (SDL_PIXELFORMAT_RGB888 on little-endian)
  Rgba,    // bytes R, G, B, A (SDL_PIXELFORMAT_RGBA32)
};

// Writes `height` rows of `width` pixels, `pitch` bytes apart, or says why the
// file cannot be written (a half-written file is removed).
Result<> writePng(const std::string& path, const uint8_t* pixels, int width, int height, int pitch, PngRows rows);

}  // namespace rt
