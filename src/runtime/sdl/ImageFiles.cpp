#include "runtime/sdl/ImageFiles.h"

#include <SDL.h>
#include <SDL_image.h>

#include "runtime/backend/SharedLibrary.h"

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

  static SdlImage& get() {
    static SdlImage image;
    return image;
  }
};

std::string sdlError() {
  const char* e = SDL_GetError();
  return e && *e ? e : "cannot be decoded";
}
}  // namespace

Result<SDL_Surface*> decodeImageFile(const std::string& path) {
  SdlImage& image = SdlImage::get();
  if (!image.ready) return Failure{"no SDL_image (" + image.library.error() + ")"};
  SDL_Surface* s = image.load(path.c_str());
  if (!s) return Failure{sdlError()};
  return s;
}

Result<SDL_Surface*> decodeImageBytes(const std::string& bytes) {
  SdlImage& image = SdlImage::get();
  if (!image.ready) return Failure{"no SDL_image (" + image.library.error() + ")"};
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  if (!rw) return Failure{sdlError()};
  SDL_Surface* s = image.loadRw(rw, 1);
  if (!s) return Failure{sdlError()};
  return s;
}

}  // namespace rt
