#pragma once
// Text measuring with SDL_ttf: the width and line height of a UTF-8 text in a
// font at a size, in canvas points. Results are cached by (font, size, text),
// since the scene measures every text it makes or changes; the least recently
// used results leave first once the cache holds a few screens' worth. A font
// that cannot be opened measures 0 x 0.
#include <string>

#include "runtime/LruCache.h"
#include "runtime/TextMetrics.h"
#include "runtime/backend/AssetsDir.h"
#include "runtime/sdl/SdlFonts.h"

namespace rt {

class SdlTextMetrics : public TextMetrics {
 public:
  explicit SdlTextMetrics(std::string assetsDir = defaultAssetsDir());
  TextSize measure(const std::string& font, float size, const std::string& text) override;
  // The fonts measured with, for a renderer that must draw with the same ones.
  SdlFonts& fonts() { return fonts_; }

  size_t cached() const { return cache_.size(); }

  // The busiest screens measure a few hundred texts, cut names' prefixes included.
  static constexpr size_t kCacheBound = 2048;

 private:
  SdlFonts fonts_;
  LruCache<TextSize> cache_{kCacheBound};
};

}  // namespace rt
