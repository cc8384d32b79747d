/*
 * Turns decoded SDL surfaces into packed RGBA pixels and saves such pixels as PNG. load and decode
 * differ only in where the bytes come from, and both drop the reason for a failure.
 */
#include "runtime/sdl/Bitmap.h"

#include <cstring>

#include <SDL.h>

#include "runtime/sdl/ImageFiles.h"
#include "runtime/sdl/PngFile.h"

namespace rt {

namespace {
static_assert(sizeof(Color) == 4, "Color must be laid out as SDL_PIXELFORMAT_RGBA32");

// Takes over `loaded` and frees it whether or not the conversion succeeds, so callers must not
// touch it afterwards.
std::optional<Bitmap> fromSurface(SDL_Surface* loaded) {
  if (!loaded) return std::nullopt;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return std::nullopt;
  Bitmap b;
  b.width = rgba->w;
  b.height = rgba->h;
  b.pixels.resize(size_t(b.width) * size_t(b.height));
  SDL_LockSurface(rgba);
  // Copied row by row because a surface may pad its rows: pitch can exceed width * 4, while
  // `pixels` has no gaps.
  for (int y = 0; y < b.height; ++y)
    std::memcpy(&b.pixels[size_t(y) * size_t(b.width)], static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                size_t(b.width) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return b;
}
}  // namespace

std::optional<Bitmap> Bitmap::load(const std::string& path) {
  auto s = decodeImageFile(path);
  return s ? fromSurface(s.value()) : std::nullopt;
}

std::optional<Bitmap> Bitmap::decode(const std::string& bytes) {
  auto s = decodeImageBytes(bytes);
  return s ? fromSurface(s.value()) : std::nullopt;
}

bool Bitmap::savePng(const std::string& path) const {
  // writePng trusts the dimensions, so the count must match them: a 3 x 2 image needs exactly 6
  // pixels.
  if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height)) return false;
  return bool(writePng(path, reinterpret_cast<const uint8_t*>(pixels.data()), width, height, width * 4, PngRows::Rgba));
}

}  // namespace rt
