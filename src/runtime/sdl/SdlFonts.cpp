/*
 * Turns a font name and size into an open font through three maps: name to path, path to file
 * bytes, and path with rounded size to the open font. font() fills them as needed and stamps the
 * time of use, while shown() stamps the current frame. closeIdle() reads both stamps to decide
 * what to close; SdlFrontend calls it before it waits for input.
 */
#include "runtime/sdl/SdlFonts.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include <SDL_ttf.h>

#include "runtime/TextMetrics.h"
#include "runtime/backend/BackendLog.h"
#include "runtime/backend/FreedMemory.h"

namespace rt {

SdlFonts::SdlFonts(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {
  // TTF_Init counts its callers, so every cache may init and quit on its own.
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) backendLog(std::string("fonts: TTF_Init failed: ") + TTF_GetError());
}

SdlFonts::~SdlFonts() {
  // Fonts close before TTF_Quit, and while files_ still holds the bytes they read from.
  for (auto& [key, f] : fonts_)
    if (f.font) TTF_CloseFont(f.font);
  if (ttfReady_) TTF_Quit();
}

// Rounds to the nearest whole size, at least 1: 12.4 gives 12, 12.5 gives 13 and 0.3 gives 1.
// Sizes that round alike share one font.
int SdlFonts::pointSize(float size) { return std::max(1, int(std::lround(size))); }

std::string SdlFonts::pathOf(const std::string& name) const {
  if (name == kSystemFont) return assetsDir_ + "/fonts/system.otf";
  if (name == kSystemBoldFont) return assetsDir_ + "/fonts/system-bold.otf";
  return assetsDir_ + "/" + name;
}

// The reference stays good as paths_ grows: a std::map does not move its entries, and none is
// erased here.
const std::string& SdlFonts::cachedPath(const std::string& name) {
  auto it = paths_.find(name);
  if (it == paths_.end()) it = paths_.emplace(name, pathOf(name)).first;
  return it->second;
}

// Marks a font that is already open and never opens one. A font opened later starts at frame 0,
// which matches no frame, as frame_ starts at 1.
void SdlFonts::shown(const std::string& name, float size) {
  auto it = fonts_.find(std::make_pair(cachedPath(name), pointSize(size)));
  if (it != fonts_.end()) it->second.shownIn = frame_;
}

TTF_Font* SdlFonts::font(const std::string& name, float size) {
  if (!ttfReady_) return nullptr;
  const std::string& path = cachedPath(name);
  auto key = std::make_pair(path, pointSize(size));
  const auto now = std::chrono::steady_clock::now();
  auto it = fonts_.find(key);
  if (it != fonts_.end()) {
    // A cached failure takes this way as well and returns its null.
    it->second.lastUse = now;
    return it->second.font;
  }
  auto file = files_.find(path);
  if (file == files_.end()) {
    std::ifstream in(path, std::ios::binary);
    file = files_.emplace(path, std::string(std::istreambuf_iterator<char>(in), {})).first;
  }
  // The bytes stay in files_ while the font lives: SDL_ttf reads them as it draws.
  const std::string& bytes = file->second;
  // Empty bytes stand for an unreadable or empty file, and no open is tried. Otherwise the 1 in
  // the next call hands `rw` to SDL_ttf to close.
  SDL_RWops* rw = bytes.empty() ? nullptr : SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, key.second) : nullptr;
  if (!f && reported_.insert(path).second)
    backendLog("fonts: cannot open " + path + ": " + (bytes.empty() ? "not readable" : TTF_GetError()));
  // A failed open is cached too, so a missing file costs one attempt per size.
  fonts_[key] = Open{f, now, 0};
  return f;
}

std::optional<int> SdlFonts::closeIdle(std::chrono::steady_clock::time_point now) {
  bool closed = false;
  std::optional<int> next;
  for (auto it = fonts_.begin(); it != fonts_.end();) {
    const Open& f = it->second;
    // Failed opens stay so that they are not retried. Fonts on screen are passed over without
    // counting towards `next`, as waiting alone would not make them closable.
    if (!f.font || f.shownIn == frame_) {
      ++it;
      continue;
    }
    const auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(now - f.lastUse).count();
    if (idle >= kIdleMs) {
      TTF_CloseFont(f.font);
      // Only the font goes; its bytes stay in files_, so reopening it needs no disk read.
      it = fonts_.erase(it);
      closed = true;
      continue;
    }
    // Keeps the shortest wait: fonts idle for 300 and 400 ms have 700 and 600 ms left, so 600 is
    // returned.
    next = std::min(next.value_or(kIdleMs), int(kIdleMs - idle));
    ++it;
  }
  // Once after the whole sweep rather than for each font closed.
  if (closed) giveBackFreedMemory();
  return next;
}

size_t SdlFonts::openFonts() const {
  size_t n = 0;
  // Adds 1 for each real font; noted failures add 0.
  for (const auto& [key, f] : fonts_) n += f.font != nullptr;
  return n;
}

}  // namespace rt
