#pragma once
// SVG to pixels with librsvg and cairo, fitted into a w x h box with its aspect
// kept (SDL_image's own SVG reader drops text). librsvg, and with it cairo,
// pango and ICU, is loaded at the first SVG: only graph pages in web views
// have any. nullopt when the data is no SVG or librsvg is missing.
#include <memory>
#include <optional>
#include <string>

#include "runtime/sdl/Bitmap.h"

namespace rt {

class SvgRaster {
 public:
  SvgRaster();
  ~SvgRaster();
  SvgRaster(const SvgRaster&) = delete;
  SvgRaster& operator=(const SvgRaster&) = delete;

  std::optional<Bitmap> rasterise(const std::string& bytes, int width, int height);

 private:
  struct Rsvg;
  std::unique_ptr<Rsvg> rsvg_;
};

}  // namespace rt
