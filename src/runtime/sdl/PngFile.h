#pragma once
// PNG files with libpng. Writing: 8-bit files straight from rows in memory, the
// canvas (32-bit words 0x00RRGGBB, stored as B, G, R, unused) or an RGBA bitmap,
// set for speed over size (the lightest deflate level and one cheap row filter,
// which keep a 720 x 1280 screenshot to a few milliseconds of CPU). Reading: any
// PNG as 8-bit RGBA rows in sRGB.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Result.h"

namespace rt {

enum class PngRows {
  Xrgb32,  // bytes B, G, R, unused (SDL_PIXELFORMAT_RGB888 on little-endian)
  Rgba,    // bytes R, G, B, A (SDL_PIXELFORMAT_RGBA32)
};

// Writes `height` rows of `width` pixels, `pitch` bytes apart, or says why the
// file cannot be written (a half-written file is removed).
Result<> writePng(const std::string& path, const uint8_t* pixels, int width, int height, int pitch, PngRows rows);

struct PngPixels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // bytes R, G, B, A; width * 4 a row
};

// Whether the bytes begin as a PNG file does.
bool pngSignature(std::string_view bytes);
// The pixels of a PNG file held in memory, or why they cannot be read.
Result<PngPixels> readPng(std::string_view bytes);

}  // namespace rt
