#include "runtime/sdl/SdlTextMetrics.h"

#include <SDL_ttf.h>

namespace rt {

SdlTextMetrics::SdlTextMetrics(std::string assetsDir) : fonts_(std::move(assetsDir)) {}

TextSize SdlTextMetrics::measure(const std::string& font, float size, const std::string& text) {
  auto key = std::make_tuple(font, SdlFonts::pointSize(size), text);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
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
  if (cache_.size() >= kCacheBound) cache_.clear();
  cache_.emplace(std::move(key), result);
  return result;
}

}  // namespace rt
