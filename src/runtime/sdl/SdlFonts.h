#pragma once
// The SDL_ttf fonts of one assets folder, opened once per (file, size) and kept
// while in use: closeIdle() closes those that nothing asked for in kIdleMs and
// that no text of the frame shown last is in (those of a screen that was left).
// An open size holds about 137 kB; opening it again from the bytes in memory and
// loading its glyphs costs some 0.1 to 0.2 ms. Font names: "mifuente.otf" and any
// other file name under the assets folder, "system" and "system-bold" for
// fonts/system.otf and fonts/system-bold.otf. One canvas point is one pixel of the
// 720 x 1280 canvas, so a size in points is the font's point size, rounded. A font
// that cannot be opened is reported once and yields nullptr. Each file is read
// once and its sizes opened from memory: opening a size from the file costs three
// times as much, and a screen's first draw opens several.
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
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

  // The frame shown from now on: its texts are named by shown(), at every size
  // they are measured or drawn at.
  void newFrame() { ++frame_; }
  void shown(const std::string& name, float size);
  // Closes the fonts not asked for since `now - kIdleMs` and not shown in the
  // last frame; a pointer font() gave before is then no longer valid. Failed
  // opens stay noted. Returns in how many milliseconds the next of those left
  // open could be closed, if one could.
  std::optional<int> closeIdle(std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());
  size_t openFonts() const;

  static constexpr int kIdleMs = 1000;

 private:
  struct Open {
    _TTF_Font* font = nullptr;  // null: could not be opened (not retried)
    std::chrono::steady_clock::time_point lastUse;
    uint64_t shownIn = 0;  // the last frame that showed a text in it
  };
  // The path of a font name, without building it again at every text of a frame.
  const std::string& cachedPath(const std::string& name);

  std::string assetsDir_;
  bool ttfReady_ = false;
  std::map<std::string, std::string> files_;  // bytes by path, read once; empty when unreadable
  std::map<std::string, std::string> paths_;  // by font name
  std::map<std::pair<std::string, int>, Open> fonts_;
  uint64_t frame_ = 1;
  std::set<std::string> reported_;
};

}  // namespace rt
