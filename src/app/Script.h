#pragma once
// Driver scripts: one command a line, "#" starts a comment, a text with blanks in
// double quotes; coordinates are canvas points. They drive the app through the
// loop as a finger and a keyboard would, wait for texts, and take screenshots.
//   tap X Y · tap-text TEXT [N] · press X Y · move X Y · release X Y
//   swipe X1 Y1 X2 Y2 [STEPS] · type TEXT · field N TEXT · wait MS
//   wait-text TEXT [MS] · expect-text TEXT · expect-no-text TEXT
//   screenshot FILE · dump FILE · push-remote TEXT
//   push-subscribe TOPIC · push-unsubscribe TOPIC   (through the push provider)
//   expect-field NAME VALUE · wait-field NAME VALUE [MS]   (a shared field as text)
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/EventLoop.h"
#include "runtime/VisibleTexts.h"

namespace zelvo {

struct ScriptCommand {
  int line = 0;
  std::vector<std::string> words;
};

// Splits a script into commands; a bad line (an unclosed quote) gives an error.
std::optional<std::vector<ScriptCommand>> parseScript(const std::string& text, std::string& error);

struct ScriptHooks {
  std::function<void(const std::string& alert)> pushRemote;                      // feeds a remote notification
  std::function<void(const std::string& topic, bool on)> pushTopic;              // subscribes or unsubscribes
  std::function<void(const std::string& message)> say;                           // progress lines
  std::function<std::optional<std::string>(const std::string& name)> readField;  // shared state
};

class ScriptRunner {
 public:
  ScriptRunner(rt::EventLoop& loop, ScriptHooks hooks = {}) : loop_(loop), hooks_(std::move(hooks)) {}
  // Runs every command; false with a message naming the line at the first failure.
  bool run(const std::vector<ScriptCommand>& commands, std::string& error);

  using Shown = rt::VisibleText;
  // Texts a person sees on the canvas now, top to bottom, then left to right.
  std::vector<Shown> visibleTexts() const;

 private:
  bool step(const ScriptCommand& c, std::string& error);
  void tapAt(float x, float y);
  bool dump(const std::string& path) const;

  rt::EventLoop& loop_;
  ScriptHooks hooks_;
};

}  // namespace zelvo
