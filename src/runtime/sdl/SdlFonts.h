#pragma once
// The SDL_ttf fonts of one assets folder, opened once per (file, size) and kept
// until the cache goes. Font names: "mifuente.otf" and any other file name under
// the assets folder, "system" and "system-bold" for fonts/system.otf and
// fonts/system-bold.otf. One canvas point is one pixel of the 720 x 1280 canvas,
// so a size in points is the font's point size, rounded. A font that cannot be
// opened is reported once and yields nullptr. Each file is read once and its
// sizes opened from memory: opening a size from the file costs three times as
// much, and a screen's first draw opens several.
#include <map>
#include <set>
#include <string>
#include <utility>

struct _TTF_Font;  // SDL_ttf's TTF_Font

namespace rt {

class SdlFonts {
 public:
  explicit SdlFonts(std::string assetsDir);
  ~SdlFonts();
  SdlFonts(const SdlFonts&) = delete;
  SdlFonts& operator=(const SdlFonts&) = delete;

  _TTF_Font* font(const std::string& name, float size);
  std::string pathOf(const std::string& name) const;
  const std::string& assetsDir() const { return assetsDir_; }

  static int pointSize(float size);

 private:
  std::string assetsDir_;
  bool ttfReady_ = false;
  std::map<std::string, std::string> files_;  // bytes by path, read once; empty when unreadable
  std::map<std::pair<std::string, int>, _TTF_Font*> fonts_;
  std::set<std::string> reported_;
};

}  // namespace rt
