#pragma once
// Notices (kinds "a", "c", "ok") and help overlays, both drawn in the one group
// `faviso`, and the helper that waits for the answer to a question. A notice covers
// only its own box: touches beside it reach the screen below. Each notice has a
// serial; an answer is kept with the serial of the notice it answers, so a wait acts
// only on the answer to its own notice, and a wait whose notice was replaced (by
// another notice, an overlay or the clean-up) stops without acting. The native text
// fields, which the runtime draws above everything, are hidden while a notice or an
// overlay shows and come back when it closes.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Scene.h"
#include "runtime/Timers.h"

namespace zelvo {

struct Core;

struct NoticeDesc {
  std::string title;
  std::array<std::string, 5> lines;
  float x = 120, y = 350, h = 400, w = 500;
  std::string kind = "a";  // "a" information, "c" yes/no, "ok" acknowledge
};

class Notices {
 public:
  explicit Notices(Core& core);
  // Shows a notice in place of the one on screen; returns its serial.
  uint64_t aviso(const NoticeDesc& desc);
  // A push alert as the first three lines of a notice `width` wide: whole on the
  // first line when it fits there at the lines' full size (a short alert is not cut
  // into pieces of a few letters), else cut in three as alertLines (core/Format.h)
  // says.
  std::array<std::string, 3> alertLines(const std::string& alert, float width = 500) const;
  // Touch listener of the bar's help button: the help overlay of the built screen.
  void ventana_informacion(const rt::TouchEvent& e);
  // Waits (a repeating timer) for the answer to notice `serial`; acts once on it and
  // stops, or, when another notice replaces that one first, stops after calling
  // `onDropped` (if given) instead. Every tick ends with `respuesta` absent. A wait
  // that is over takes its timer off the schedule.
  [[nodiscard]] rt::Timer waitForAnswer(uint64_t serial, std::function<void(const std::string&)> onAnswer,
                                        int periodMs = 1000, std::function<void()> onDropped = {});
  // The answer given to notice `serial`, taken (a second call gives nothing); for
  // callers that run their own check instead of waitForAnswer.
  std::optional<std::string> takeAnswer(uint64_t serial);
  // `respuesta` absent: how a check of the answers ends its tick, and how a new
  // notice or overlay starts.
  void forgetAnswer();
  // aviso(desc) of kind "c" or "ok", then waitForAnswer.
  [[nodiscard]] rt::Timer ask(const NoticeDesc& desc, std::function<void(const std::string&)> onAnswer,
                              int periodMs = 1000);
  // Removes the notice or overlay on screen (the bar's clean-up).
  void dismiss();
  // Keeps the notice or overlay above what screens drew after it.
  void bringToFront();
  // `aviso_mostrado` back to "NO": the screens go on as with no notice shown (a
  // notice answered, or one left on screen that no longer holds them).
  void markNoneShown();
  uint64_t serial() const { return serial_; }
  // Serial of the notice on screen; 0 when none (an overlay counts as none).
  uint64_t shownSerial() const { return shown_; }

 private:
  struct FittedLine {
    std::string text;
    float size = 30;
  };
  struct Flow {
    std::vector<std::string> lines;
    size_t lastStart = 0;   // where the last line begins in the text
    bool complete = false;  // the lines hold the whole text
  };
  float fitSize(const std::string& text, const char* font, float size, float width) const;
  // `text` broken between words into at most `maxLines` lines of `width` at `size`.
  Flow wrap(const std::string& text, float size, float width, size_t maxLines) const;
  std::vector<FittedLine> fitLines(const std::array<std::string, 5>& lines, float width) const;
  // Removes what `faviso` holds and makes the group anew; the notice on screen, if
  // any, is replaced.
  void newGroup();
  // Hides the native fields while `faviso` shows something; close() brings them back.
  void showGroup();
  void giveAnswer(uint64_t serial, const std::string& answer);
  void close();

  Core& core_;
  rt::Obj faviso_;
  uint64_t serial_ = 0;                      // last serial given
  uint64_t shown_ = 0;                       // notice on screen
  std::map<uint64_t, std::string> answers_;  // answers not yet taken by their wait
};

}  // namespace zelvo
