/*
 * Picks a decoder by the leading bytes of the content, not by the file's name. Bytes with a PNG
 * signature go through readPng and are copied into a new surface; the rest go to SDL_image, whose
 * calls are bound on first need. Both routes end in a non-null surface or a Failure with a reason.
 */
#include "runtime/sdl/ImageFiles.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include <SDL.h>
#include <SDL_image.h>

#include "runtime/backend/SharedLibrary.h"
#include "runtime/sdl/PngFile.h"

namespace rt {

namespace {
// The two SDL_image calls used, bound once. SDL_image reports its errors
// through SDL's.
struct SdlImage {
  SharedLibrary library{"libSDL2_image-2.0.so.0"};
  decltype(IMG_Load)* load = nullptr;
  decltype(IMG_Load_RW)* loadRw = nullptr;
  bool ready = false;

  SdlImage() { ready = library.bind(load, "IMG_Load") && library.bind(loadRw, "IMG_Load_RW"); }

  // Built on the first call and kept for the process, so a failed bind is not tried again.
  static SdlImage& get() {
    static SdlImage image;
    return image;
  }
};

// SDL's error text is empty when none was set; the fallback keeps the reason from being blank.
std::string sdlError() {
  const char* e = SDL_GetError();
  return e && *e ? e : "cannot be decoded";
}

Result<SDL_Surface*> decodePng(std::string_view bytes) {
  auto read = readPng(bytes);
  if (!read) return Failure{read.reason()};
  const PngPixels& png = read.value();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, png.width, png.height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return Failure{sdlError()};
  const size_t row = size_t(png.width) * 4;
  // Copied row by row because SDL chooses the surface's pitch, which need not equal the width * 4
  // bytes of a packed PNG row.
  for (int y = 0; y < png.height; ++y)
    std::memcpy(static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch), png.rgba.data() + size_t(y) * row,
                row);
  return s;
}
}  // namespace

Result<SDL_Surface*> decodeImageFile(const std::string& path) {
  {
    std::ifstream in(path, std::ios::binary);
    char head[8] = {};
    // A file shorter than 8 bytes fails this read and falls through to SDL_image. Once the
    // signature matches, a damaged PNG is a Failure, with no second try there.
    if (in.read(head, sizeof head) && pngSignature(std::string_view(head, sizeof head))) {
      in.seekg(0);
      const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      return decodePng(bytes);
    }
  }
  SdlImage& image = SdlImage::get();
  if (!image.ready) return Failure{"no SDL_image (" + image.library.error() + ")"};
  SDL_Surface* s = image.load(path.c_str());
  if (!s) return Failure{sdlError()};
  return s;
}

Result<SDL_Surface*> decodeImageBytes(const std::string& bytes) {
  if (pngSignature(bytes)) return decodePng(bytes);
  SdlImage& image = SdlImage::get();
  if (!image.ready) return Failure{"no SDL_image (" + image.library.error() + ")"};
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  if (!rw) return Failure{sdlError()};
  // The 1 makes SDL_image close `rw`, on failure too.
  SDL_Surface* s = image.loadRw(rw, 1);
  if (!s) return Failure{sdlError()};
  return s;
}

}  // namespace rt
