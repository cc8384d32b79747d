#include "runtime/sdl/Bitmap.h"

#include <cstring>

#include <SDL.h>
#include <SDL_image.h>

namespace rt {

namespace {
static_assert(sizeof(Color) == 4, "Color must be laid out as SDL_PIXELFORMAT_RGBA32");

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
  for (int y = 0; y < b.height; ++y)
    std::memcpy(&b.pixels[size_t(y) * size_t(b.width)], static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                size_t(b.width) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return b;
}
}  // namespace

std::optional<Bitmap> Bitmap::load(const std::string& path) { return fromSurface(IMG_Load(path.c_str())); }

std::optional<Bitmap> Bitmap::decode(const std::string& bytes) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  if (!rw) return std::nullopt;
  return fromSurface(IMG_Load_RW(rw, 1));
}

bool Bitmap::savePng(const std::string& path) const {
  if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height)) return false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color*>(pixels.data()), width, height, 32, width * 4,
                                                      SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace rt
