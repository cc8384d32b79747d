/*
 * Measures a text once per key and caches the result, even the 0 x 0 of a font that did not open.
 */
#include "runtime/sdl/SdlTextMetrics.h"

#include <SDL_ttf.h>

namespace rt {

SdlTextMetrics::SdlTextMetrics(std::string assetsDir) : fonts_(std::move(assetsDir)) {}

TextSize SdlTextMetrics::measure(const std::string& font, float size, const std::string& text) {
  std::string key = font;
  key += '\x1f';
  // Keyed by the converted point size, so raw sizes that come out equal share one entry.
  key += std::to_string(SdlFonts::pointSize(size));
  key += '\x1f';
  key += text;
  if (const TextSize* known = cache_.find(key)) return *known;
  TextSize result;
  if (TTF_Font* f = fonts_.font(font, size)) {
    int w = 0, h = 0;
    if (text.empty()) {
      h = TTF_FontHeight(f);
    } else if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) {
      w = 0, h = TTF_FontHeight(f);
    }
    result = TextSize{float(w), float(h)};
  }
  cache_.insert(key, result);
  return result;
}

}  // namespace rt
