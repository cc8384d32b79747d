#pragma once
// SVG to pixels with librsvg and cairo, fitted into a w x h box with its aspect
// kept (SDL_image's own SVG reader drops text). nullopt when the data is no SVG.
#include <optional>
#include <string>

#include "runtime/sdl/Bitmap.h"

namespace rt {

std::optional<Bitmap> rasteriseSvg(const std::string& bytes, int width, int height);

}  // namespace rt
