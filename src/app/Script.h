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
//   finger-tap X Y · finger-swipe X1 Y1 X2 Y2 [STEPS] · finger-down|finger-move|finger-up X Y [FINGER]
//     (a touch screen's fingers, through the platform's own input: FINGER 0 is the
//     first finger down, 1 a second one)
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/EventLoop.h"
#include "runtime/Result.h"
#include "runtime/VisibleTexts.h"

namespace zelvo {

struct ScriptCommand {
  int line = 0;
  std::vector<std::string> words;
};

// Splits a script into commands; a bad line (an unclosed quote) is a failure.
rt::Result<std::vector<ScriptCommand>> parseScript(const std::string& text);

struct ScriptHooks {
  std::function<void(const std::string& alert)> pushRemote;                      // feeds a remote notification
  std::function<void(const std::string& topic, bool on)> pushTopic;              // subscribes or unsubscribes
  std::function<void(const std::string& message)> say;                           // progress lines
  std::function<std::optional<std::string>(const std::string& name)> readField;  // shared state
};

class ScriptRunner {
 public:
  ScriptRunner(rt::EventLoop& loop, ScriptHooks hooks = {}) : loop_(loop), hooks_(std::move(hooks)) {}
  // Runs every command; a failure naming the line at the first one that fails.
  rt::Result<> run(const std::vector<ScriptCommand>& commands);
  using Words = std::vector<std::string>;  // a command's name, then its words

  using Shown = rt::VisibleText;
  // Texts a person sees on the canvas now, top to bottom, then left to right.
  std::vector<Shown> visibleTexts() const;

 private:
  struct Command {
    std::string_view name;
    size_t minArgs, maxArgs;  // words after the name
    const char* usage;
    rt::Result<> (ScriptRunner::*run)(const Words& w);
  };
  static const Command kCommands[];

  rt::Result<> step(const ScriptCommand& c);
  rt::Result<> tap(const Words& w);
  rt::Result<> tapText(const Words& w);
  rt::Result<> touchPhase(const Words& w);  // press, move, release
  rt::Result<> swipe(const Words& w);
  rt::Result<> type(const Words& w);
  rt::Result<> field(const Words& w);
  rt::Result<> wait(const Words& w);
  rt::Result<> waitText(const Words& w);
  rt::Result<> expectText(const Words& w);  // expect-text, expect-no-text
  rt::Result<> screenshot(const Words& w);
  rt::Result<> dumpFrame(const Words& w);
  rt::Result<> expectField(const Words& w);  // expect-field, wait-field
  rt::Result<> pushRemote(const Words& w);
  rt::Result<> pushTopic(const Words& w);  // push-subscribe, push-unsubscribe
  rt::Result<> fingerTap(const Words& w);
  rt::Result<> fingerSwipe(const Words& w);
  rt::Result<> fingerPhase(const Words& w);  // finger-down, finger-move, finger-up
  rt::Result<> feedFinger(rt::Phase phase, int finger, float x, float y);

  // The n-th visible text (from 1) that contains `needle`.
  std::optional<Shown> findText(const std::string& needle, int n) const;
  void tapAt(float x, float y);
  bool dump(const std::string& path) const;

  rt::EventLoop& loop_;
  ScriptHooks hooks_;
};

}  // namespace zelvo
