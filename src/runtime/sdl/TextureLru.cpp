/*
 * Sets up the cache: an entry weighs w * h pixels, and its texture is destroyed on leaving.
 */
#include "runtime/sdl/TextureLru.h"

#include <SDL.h>

namespace rt {

TextureLru::TextureLru(size_t maxEntries, size_t maxPixels)
    : cache_(
          maxEntries, maxPixels, [](const Entry& e) { return size_t(e.w) * size_t(e.h); },
          [](Entry& e) {
            if (e.texture) SDL_DestroyTexture(e.texture);
          }) {}

}  // namespace rt
