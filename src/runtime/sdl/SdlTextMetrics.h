#pragma once
// Text measuring with SDL_ttf: the width and line height of a UTF-8 text in a
// font at a size, in canvas points. Results are cached by (font, size, text),
// since the scene measures every text it makes or changes; the cache is cleared
// when it grows past a bound. A font that cannot be opened measures 0 x 0.
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "runtime/TextMetrics.h"
#include "runtime/desktop/AssetsDir.h"
#include "runtime/sdl/SdlFonts.h"

namespace rt {

class SdlTextMetrics : public TextMetrics {
 public:
  explicit SdlTextMetrics(std::string assetsDir = defaultAssetsDir());
  TextSize measure(const std::string& font, float size, const std::string& text) override;
  // The fonts measured with, for a renderer that must draw with the same ones.
  SdlFonts& fonts() { return fonts_; }

  static constexpr size_t kCacheBound = 8192;

 private:
  SdlFonts fonts_;
  std::map<std::tuple<std::string, int, std::string>, TextSize> cache_;
};

}  // namespace rt
