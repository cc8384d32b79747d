#pragma once
// What the loop needs from a window or a headless surface: input in canvas points,
// presenting a frame, screenshots and waiting for input.
#include <functional>
#include <optional>
#include <string>

#include "runtime/DrawList.h"
#include "runtime/TextFields.h"
#include "runtime/Touch.h"

namespace rt {

struct InputEvent {
  enum class Type { Touch, Text, Backspace, Quit } type = Type::Touch;
  Phase phase = Phase::Began;
  float x = 0, y = 0;
  std::string text;
};

class Frontend {
 public:
  virtual ~Frontend() = default;
  // Gathers pending input without blocking.
  virtual void pollInput(const std::function<void(const InputEvent&)>& sink) = 0;
  virtual void present(const DrawList& frame) = 0;
  // Renders the frame on the software path and writes a 720 x 1280 PNG.
  virtual bool screenshot(const DrawList& frame, const std::string& path) = 0;
  // Blocks until input arrives, wake() is called or `ms` elapse.
  virtual void waitInput(int ms) = 0;
  // Makes ready, in idle time, what drawing `c` will need (an image decoded, a
  // font opened), as drawing it would. False when it cannot yet (no window
  // open so far): the loop asks again later. Nothing to make counts as done.
  virtual bool warm(const DrawCommand& c) {
    (void)c;
    return true;
  }
  // Ends a waitInput early; may be called from any thread.
  virtual void wake() {}
  // Tells the platform which text field has the focus, if any: the on-screen
  // keyboard comes for it (of its kind, the field kept in sight above it) and goes
  // when none has.
  virtual void setKeyboard(const std::optional<KeyboardRequest>& field) = 0;
  // Feeds a finger of the touch screen as the platform would deliver it (driver
  // scripts); `finger` 0 is the first finger down, 1 a second one. False when
  // the platform has no such input.
  virtual bool feedFinger(Phase phase, int finger, float x, float y) {
    (void)phase, (void)finger, (void)x, (void)y;
    return false;
  }
};

}  // namespace rt
