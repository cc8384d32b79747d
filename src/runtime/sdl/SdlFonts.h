#pragma once
// The SDL_ttf fonts of one assets folder, opened once per (file, size) and kept
// while in use: closeIdle() closes those nothing has asked for in kIdleMs, since
// an open size holds about 137 kB and opening it again from the bytes in memory
// costs about 0.1 ms (measuring and drawing are cached above this, so a font is
// asked for only for a text not seen lately). Font names: "mifuente.otf" and any other file name under
// the assets folder, "system" and "system-bold" for fonts/system.otf and
// fonts/system-bold.otf. One canvas point is one pixel of the 720 x 1280 canvas,
// so a size in points is the font's point size, rounded. A font that cannot be
// opened is reported once and yields nullptr. Each file is read once and its
// sizes opened from memory: opening a size from the file costs three times as
// much, and a screen's first draw opens several.
#include <chrono>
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

  // Closes the fonts not asked for since `now - kIdleMs`; a pointer font() gave
  // before is then no longer valid. Failed opens stay noted.
  void closeIdle(std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());
  size_t openFonts() const;

  static constexpr int kIdleMs = 1000;

 private:
  struct Open {
    _TTF_Font* font = nullptr;  // null: could not be opened (not retried)
    std::chrono::steady_clock::time_point lastUse;
  };

  std::string assetsDir_;
  bool ttfReady_ = false;
  std::map<std::string, std::string> files_;  // bytes by path, read once; empty when unreadable
  std::map<std::pair<std::string, int>, Open> fonts_;
  std::set<std::string> reported_;
};

}  // namespace rt
