#pragma once
// An image in memory as straight-alpha RGBA pixels, row by row: what screenshots
// are read back into for checking, and what the SVG rasteriser hands the renderer.
#include <optional>
#include <string>
#include <vector>

#include "runtime/Color.h"

namespace rt {

struct Bitmap {
  int width = 0, height = 0;
  std::vector<Color> pixels;

  Color at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  // Any file SDL_image reads (PNG above all); nullopt when it cannot.
  static std::optional<Bitmap> load(const std::string& path);
  static std::optional<Bitmap> decode(const std::string& bytes);
  bool savePng(const std::string& path) const;
};

}  // namespace rt
