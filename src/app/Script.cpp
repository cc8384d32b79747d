/*
 * Reads a driver script into commands and plays them against the event loop. parseScript splits
 * the text into words; run takes the commands in order, and step finds the matching row in
 * kCommands, checks the word count and calls the handler through a member pointer. Handlers that
 * feed touches, text, fingers or pushes then let the loop run for a moment, so the app can react
 * before the next command. Failures travel back as rt::Result values; run adds the script's line
 * number and stops at the first one. Shared fields and pushes are reached through hooks that may
 * be absent.
 */
#include "app/Script.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "runtime/VisibleTexts.h"

namespace zelvo {

namespace {

constexpr int64_t kTapHoldMs = 50;    // finger down to finger up
constexpr int64_t kAfterTapMs = 250;  // a person's pause between taps
// Time between the moves of a swipe, about one frame at 60 Hz, and the pause after single events
// such as a press or a typed text.
constexpr int64_t kMoveStepMs = 16;
// The limit for wait-text and wait-field when the script gives no MS.
constexpr int64_t kWaitTextMs = 10000;

// The whole word must be a number: strtod stops early on "12px", so end falls short and the word
// is refused. An empty word is refused too. `out` is written even on failure, so read it only
// after true.
bool toNumber(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && end == s.c_str() + s.size();
}

const char* kindName(rt::DrawKind k) {
  switch (k) {
    case rt::DrawKind::Rect:
      return "rect";
    case rt::DrawKind::RoundedRect:
      return "roundedrect";
    case rt::DrawKind::Circle:
      return "circle";
    case rt::DrawKind::Text:
      return "text";
    case rt::DrawKind::Image:
      return "image";
  }
  // Reached only by a value outside the cases above; without a default case, compilers can warn
  // when a new kind has no name here.
  return "?";
}

}  // namespace

rt::Result<std::vector<ScriptCommand>> parseScript(const std::string& text) {
  std::vector<ScriptCommand> out;
  int lineNo = 0;
  size_t pos = 0;
  // `<=` lets the text after the last newline count as a line, even when empty. When no newline is
  // left, pos becomes size + 1 and the loop ends.
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    pos = nl == std::string::npos ? text.size() + 1 : nl + 1;
    // Blank and comment lines count too, so the number in a message matches the one an editor
    // shows.
    ++lineNo;
    ScriptCommand c{lineNo, {}};
    size_t i = 0;
    while (i < line.size()) {
      char ch = line[i];
      // '\r' counts as a blank, so scripts with Windows line ends give the same words.
      if (ch == ' ' || ch == '\t' || ch == '\r') {
        ++i;
      } else if (ch == '#') {
        // A comment starts only where a new word could: `a#b` is one word, because the unquoted
        // branch reads on to the next blank, and a # inside quotes is plain text.
        break;
      } else if (ch == '"') {
        size_t close = line.find('"', i + 1);
        // The next quote closes the text, with no escapes, so a quoted word cannot contain a
        // double quote. `""` gives an empty word, which still counts as an argument.
        if (close == std::string::npos) return rt::Failure{"line " + std::to_string(lineNo) + ": unclosed quote"};
        c.words.push_back(line.substr(i + 1, close - i - 1));
        i = close + 1;
      } else {
        size_t end = line.find_first_of(" \t\r", i);
        c.words.push_back(line.substr(i, end == std::string::npos ? std::string::npos : end - i));
        i = end == std::string::npos ? line.size() : end;
      }
    }
    // Dropping lines without words is what lets run and step read words[0] unchecked.
    if (!c.words.empty()) out.push_back(std::move(c));
  }
  return out;
}

// Worked out from the loop's current frame at each call, so a search repeated while the loop runs
// sees newly drawn texts.
std::vector<ScriptRunner::Shown> ScriptRunner::visibleTexts() const { return rt::visibleTexts(loop_.frame()); }

// The loop runs between the two touches, so the app sees the finger stay down for a while, and
// again afterwards, so whatever the tap sets off can begin before the next command.
void ScriptRunner::tapAt(float x, float y) {
  loop_.touch(rt::Phase::Began, x, y);
  loop_.runFor(kTapHoldMs);
  loop_.touch(rt::Phase::Ended, x, y);
  loop_.runFor(kAfterTapMs);
}

bool ScriptRunner::dump(const std::string& path) const {
  std::ofstream f(path);
  if (!f) return false;
  for (auto& c : loop_.frame()) {
    char box[160];
    // One line per draw command: kind, x, y, width, height, alpha, for instance "rect 0.0 0.0
    // 320.0 568.0 1.00". Texts and images add their content at the end.
    std::snprintf(box, sizeof box, "%s %.1f %.1f %.1f %.1f %.2f", kindName(c.kind), c.x, c.y, c.w, c.h, c.alpha);
    f << box;
    if (c.kind == rt::DrawKind::Text) f << " " << c.text;
    if (c.kind == rt::DrawKind::Image) f << " " << c.image;
    f << "\n";
  }
  return bool(f);
}

namespace {

rt::Failure failure(std::string reason) { return rt::Failure{std::move(reason)}; }

// The numbers at w[from] .. w[from + count - 1], as many of them as there are.
rt::Result<std::vector<double>> numbers(const ScriptRunner::Words& w, size_t from, size_t count) {
  // Too few words give a shorter list, not a failure: fingerPhase asks for three numbers and reads
  // the size to learn whether FINGER was given.
  std::vector<double> out;
  for (size_t i = from; i < from + count && i < w.size(); ++i) {
    double v;
    if (!toNumber(w[i], v)) return failure("'" + w[i] + "' is not a number");
    out.push_back(v);
  }
  return out;
}

// The optional number at w[at], or `otherwise` when the command has no such word.
rt::Result<double> optionalNumber(const ScriptRunner::Words& w, size_t at, double otherwise) {
  if (w.size() <= at) return otherwise;
  auto n = numbers(w, at, 1);
  if (!n) return failure(n.reason());
  return n.value()[0];
}

}  // namespace

// Every command: its name, how many words it takes after the name, its usage and
// its handler. A handler runs only with a count of words in that range.
const ScriptRunner::Command ScriptRunner::kCommands[] = {
    {"tap", 2, 2, "tap X Y", &ScriptRunner::tap},
    {"tap-text", 1, 2, "tap-text TEXT [N]", &ScriptRunner::tapText},
    {"press", 2, 2, "press|move|release X Y", &ScriptRunner::touchPhase},
    {"move", 2, 2, "press|move|release X Y", &ScriptRunner::touchPhase},
    {"release", 2, 2, "press|move|release X Y", &ScriptRunner::touchPhase},
    {"swipe", 4, 5, "swipe X1 Y1 X2 Y2 [STEPS]", &ScriptRunner::swipe},
    {"type", 1, 1, "type TEXT", &ScriptRunner::type},
    {"field", 2, 2, "field N TEXT", &ScriptRunner::field},
    {"wait", 1, 1, "wait MS", &ScriptRunner::wait},
    {"wait-text", 1, 2, "wait-text TEXT [MS]", &ScriptRunner::waitText},
    {"expect-text", 1, 1, "expect-text TEXT", &ScriptRunner::expectText},
    {"expect-no-text", 1, 1, "expect-no-text TEXT", &ScriptRunner::expectText},
    {"screenshot", 1, 1, "screenshot FILE", &ScriptRunner::screenshot},
    {"dump", 1, 1, "dump FILE", &ScriptRunner::dumpFrame},
    {"expect-field", 2, 2, "expect-field NAME VALUE | wait-field NAME VALUE [MS]", &ScriptRunner::expectField},
    {"wait-field", 2, 3, "expect-field NAME VALUE | wait-field NAME VALUE [MS]", &ScriptRunner::expectField},
    {"push-remote", 1, 1, "push-remote TEXT", &ScriptRunner::pushRemote},
    {"push-subscribe", 1, 1, "push-subscribe TOPIC | push-unsubscribe TOPIC", &ScriptRunner::pushTopic},
    {"push-unsubscribe", 1, 1, "push-subscribe TOPIC | push-unsubscribe TOPIC", &ScriptRunner::pushTopic},
    {"finger-tap", 2, 2, "finger-tap X Y", &ScriptRunner::fingerTap},
    {"finger-swipe", 4, 5, "finger-swipe X1 Y1 X2 Y2 [STEPS]", &ScriptRunner::fingerSwipe},
    {"finger-down", 2, 3, "finger-down|finger-move|finger-up X Y [FINGER]", &ScriptRunner::fingerPhase},
    {"finger-move", 2, 3, "finger-down|finger-move|finger-up X Y [FINGER]", &ScriptRunner::fingerPhase},
    {"finger-up", 2, 3, "finger-down|finger-move|finger-up X Y [FINGER]", &ScriptRunner::fingerPhase},
};

rt::Result<> ScriptRunner::run(const std::vector<ScriptCommand>& commands) {
  for (auto& c : commands) {
    if (hooks_.say) {
      // Typed texts may be passwords: progress lines never echo them.
      bool typed = c.words[0] == "type" || c.words[0] == "field";
      std::string s;
      for (size_t i = 0; i < c.words.size(); ++i)
        s += (i ? " " : "") + (typed && i + 1 == c.words.size() && i > 0 ? std::string("***") : c.words[i]);
      hooks_.say("script " + std::to_string(c.line) + ": " + s);
    }
    if (auto done = step(c); !done) return failure("line " + std::to_string(c.line) + ": " + done.reason());
    // Closing the app fails the script even when the command itself succeeded, and even when it
    // was the last one.
    if (loop_.quitRequested()) return failure("line " + std::to_string(c.line) + ": the app was closed");
  }
  return rt::Result<>::ok();
}

rt::Result<> ScriptRunner::step(const ScriptCommand& c) {
  const Words& w = c.words;
  for (const Command& command : kCommands) {
    if (w[0] != command.name) continue;
    // This count check is what lets the handlers index w[1], w[2] and so on without looking at the
    // size; a handler that reads a further word needs its row in kCommands changed as well.
    const size_t args = w.size() - 1;
    if (args < command.minArgs || args > command.maxArgs) return failure(std::string("usage: ") + command.usage);
    // The handler gets the name too, as w[0], because several names share one handler and are told
    // apart by it.
    return (this->*command.run)(w);
  }
  return failure("unknown command '" + w[0] + "'");
}

// `n` is a copy that counts down at each match: with n = 2 the first match leaves 1 and the second
// is returned. The match is a case-sensitive substring, and a text that holds the needle twice
// counts once.
std::optional<ScriptRunner::Shown> ScriptRunner::findText(const std::string& needle, int n) const {
  for (auto& t : visibleTexts())
    if (t.text.find(needle) != std::string::npos && --n == 0) return t;
  return std::nullopt;
}

rt::Result<> ScriptRunner::tap(const Words& w) {
  auto at = numbers(w, 1, 2);
  if (!at) return failure(at.reason());
  tapAt(float(at.value()[0]), float(at.value()[1]));
  return rt::Result<>::ok();
}

rt::Result<> ScriptRunner::tapText(const Words& w) {
  auto n = optionalNumber(w, 2, 1);
  if (!n) return failure(n.reason());
  // A fraction is cut off, so 2.7 asks for the second match; without N it is the first.
  const int count = int(n.value());
  auto t = findText(w[1], count);
  if (!t)
    return failure("no visible text contains \"" + w[1] + "\"" +
                   (count > 1 ? " " + std::to_string(count) + " times" : ""));
  // Aims at the middle of the text's box: x 20 and width 100 give a tap at 70.
  tapAt(t->x + t->w / 2, t->y + t->h / 2);
  return rt::Result<>::ok();
}

// Sends a single event and leaves the finger as it is, so a script can hold or drag by putting
// waits and moves between press and release.
rt::Result<> ScriptRunner::touchPhase(const Words& w) {
  auto at = numbers(w, 1, 2);
  if (!at) return failure(at.reason());
  rt::Phase p = w[0] == "press" ? rt::Phase::Began : w[0] == "move" ? rt::Phase::Moved : rt::Phase::Ended;
  loop_.touch(p, float(at.value()[0]), float(at.value()[1]));
  loop_.runFor(kMoveStepMs);
  return rt::Result<>::ok();
}

rt::Result<> ScriptRunner::swipe(const Words& w) {
  auto got = numbers(w, 1, w.size() - 1);
  if (!got) return failure(got.reason());
  const std::vector<double>& nums = got.value();
  // Without STEPS there are 10 moves. Zero or a negative number becomes 1, so the division by
  // steps below never meets zero.
  int steps = nums.size() == 5 ? std::max(1, int(nums[4])) : 10;
  float x1 = float(nums[0]), y1 = float(nums[1]), x2 = float(nums[2]), y2 = float(nums[3]);
  loop_.touch(rt::Phase::Began, x1, y1);
  for (int i = 1; i <= steps; ++i) {
    loop_.runFor(kMoveStepMs);
    // From y 400 to y 200 in 10 steps, the first move lands on 380 and the last exactly on 200.
    float f = float(i) / float(steps);
    loop_.touch(rt::Phase::Moved, x1 + (x2 - x1) * f, y1 + (y2 - y1) * f);
  }
  // One more pause at the end point before the finger lifts; with 10 steps the finger is down for
  // 176 ms of loop time.
  loop_.runFor(kMoveStepMs);
  loop_.touch(rt::Phase::Ended, x2, y2);
  loop_.runFor(kAfterTapMs);
  return rt::Result<>::ok();
}

rt::Result<> ScriptRunner::type(const Words& w) {
  // Typed text needs a field to go to, so without a focus the command fails here instead of going
  // on with nothing entered.
  if (!loop_.runtime().fields.focused()) return failure("no text field has the focus");
  loop_.typeText(w[1]);
  loop_.runFor(kMoveStepMs);
  return rt::Result<>::ok();
}

rt::Result<> ScriptRunner::field(const Words& w) {
  auto got = numbers(w, 1, 1);
  if (!got) return failure(got.reason());
  auto ids = loop_.runtime().fields.inReadingOrder();
  int n = int(got.value()[0]);
  // N counts from 1, so `field 1` uses ids[0]; this check must stay ahead of the indexing below.
  if (n < 1 || size_t(n) > ids.size())
    return failure("there is no text field " + w[1] + " (" + std::to_string(ids.size()) + " shown)");
  auto& fields = loop_.runtime().fields;
  // Checked before the focus and the text are touched, so a refused command leaves the fields as
  // they were.
  if (fields.hidden()) return failure("the text fields are hidden while a notice shows");
  fields.focus(ids[size_t(n - 1)]);
  fields.setText(ids[size_t(n - 1)], w[2]);
  loop_.runFor(kMoveStepMs);
  return rt::Result<>::ok();
}

rt::Result<> ScriptRunner::wait(const Words& w) {
  auto ms = numbers(w, 1, 1);
  if (!ms) return failure(ms.reason());
  loop_.runFor(int64_t(ms.value()[0]));
  return rt::Result<>::ok();
}

rt::Result<> ScriptRunner::waitText(const Words& w) {
  auto got = optionalNumber(w, 2, double(kWaitTextMs));
  if (!got) return failure(got.reason());
  const int64_t ms = int64_t(got.value());
  // The search is repeated as the loop runs, so the command ends when the text appears; the full
  // time passes only on failure.
  if (!loop_.runUntil([&] { return findText(w[1], 1).has_value(); }, ms))
    return failure("\"" + w[1] + "\" was not shown within " + std::to_string(ms) + " ms");
  return rt::Result<>::ok();
}

rt::Result<> ScriptRunner::expectText(const Words& w) {
  // The same search serves both commands; only the wanted outcome differs.
  const bool wanted = w[0] == "expect-text";
  // The loop gets a turn before the look, but there is no waiting: a text that needs time to
  // appear calls for wait-text.
  loop_.turn(0);
  if (findText(w[1], 1).has_value() != wanted)
    return failure(std::string(wanted ? "expected a visible text" : "expected no visible text") + " containing \"" +
                   w[1] + "\"");
  return rt::Result<>::ok();
}

rt::Result<> ScriptRunner::screenshot(const Words& w) {
  loop_.turn(0);
  if (!loop_.screenshot(w[1])) return failure("could not write the screenshot " + w[1]);
  if (hooks_.say) hooks_.say("screenshot written: " + w[1]);
  return rt::Result<>::ok();
}

rt::Result<> ScriptRunner::dumpFrame(const Words& w) {
  loop_.turn(0);
  if (!dump(w[1])) return failure("could not write " + w[1]);
  return rt::Result<>::ok();
}

rt::Result<> ScriptRunner::expectField(const Words& w) {
  // An empty std::function throws when called, so each hook is tested before its use.
  if (!hooks_.readField) return failure("shared fields cannot be read here");
  // A field with no value compares as "(absent)", so `expect-field NAME (absent)` passes exactly
  // when the hook returns nothing, or that very text.
  auto matches = [&] { return hooks_.readField(w[1]).value_or("(absent)") == w[2]; };
  const bool waits = w[0] == "wait-field";
  // expect-field takes no third word, by its row in kCommands, so its limit is always 0; only
  // wait-field can give MS or fall back to the 10 seconds.
  auto got = optionalNumber(w, 3, waits ? double(kWaitTextMs) : 0);
  if (!got) return failure(got.reason());
  const int64_t ms = int64_t(got.value());
  if (!loop_.runUntil(matches, ms))
    return failure(w[1] + " is " + hooks_.readField(w[1]).value_or("(absent)") + ", not " + w[2] +
                   (ms ? " after " + std::to_string(ms) + " ms" : ""));
  return rt::Result<>::ok();
}

rt::Result<> ScriptRunner::pushRemote(const Words& w) {
  if (!hooks_.pushRemote) return failure("push notifications cannot be fed here");
  hooks_.pushRemote(w[1]);
  // Gives the app a moment to handle the notification before the next command looks at the screen.
  loop_.runFor(kMoveStepMs);
  return rt::Result<>::ok();
}

rt::Result<> ScriptRunner::pushTopic(const Words& w) {
  if (!hooks_.pushTopic) return failure("push topics cannot be changed here");
  // The command's name becomes the flag: true for push-subscribe, false for push-unsubscribe.
  hooks_.pushTopic(w[1], w[0] == "push-subscribe");
  loop_.runFor(kMoveStepMs);
  return rt::Result<>::ok();
}

// Goes through the frontend's own input, where tapAt and swipe hand touches straight to the loop.
// A loop without a frontend and a frontend that refuses the event give the same failure.
rt::Result<> ScriptRunner::feedFinger(rt::Phase phase, int finger, float x, float y) {
  rt::Frontend* frontend = loop_.frontend();
  if (!frontend || !frontend->feedFinger(phase, finger, x, y)) return failure("this platform takes no finger events");
  return rt::Result<>::ok();
}

rt::Result<> ScriptRunner::fingerTap(const Words& w) {
  auto at = numbers(w, 1, 2);
  if (!at) return failure(at.reason());
  const float x = float(at.value()[0]), y = float(at.value()[1]);
  // Finger 0 is used for both events, so the lift belongs to the same finger as the press. A
  // refused event ends the command at once with feedFinger's own reason.
  if (auto fed = feedFinger(rt::Phase::Began, 0, x, y); !fed) return fed;
  loop_.runFor(kTapHoldMs);
  if (auto fed = feedFinger(rt::Phase::Ended, 0, x, y); !fed) return fed;
  loop_.runFor(kAfterTapMs);
  return rt::Result<>::ok();
}

rt::Result<> ScriptRunner::fingerSwipe(const Words& w) {
  auto got = numbers(w, 1, w.size() - 1);
  if (!got) return failure(got.reason());
  const std::vector<double>& nums = got.value();
  int steps = nums.size() == 5 ? std::max(1, int(nums[4])) : 10;
  float x1 = float(nums[0]), y1 = float(nums[1]), x2 = float(nums[2]), y2 = float(nums[3]);
  if (auto fed = feedFinger(rt::Phase::Began, 0, x1, y1); !fed) return fed;
  // The same path and timing as swipe, but each event can be refused, and the first refusal ends
  // the gesture.
  for (int i = 1; i <= steps; ++i) {
    loop_.runFor(kMoveStepMs);
    float f = float(i) / float(steps);
    if (auto fed = feedFinger(rt::Phase::Moved, 0, x1 + (x2 - x1) * f, y1 + (y2 - y1) * f); !fed) return fed;
  }
  loop_.runFor(kMoveStepMs);
  if (auto fed = feedFinger(rt::Phase::Ended, 0, x2, y2); !fed) return fed;
  loop_.runFor(kAfterTapMs);
  return rt::Result<>::ok();
}

rt::Result<> ScriptRunner::fingerPhase(const Words& w) {
  auto at = numbers(w, 1, 3);
  if (!at) return failure(at.reason());
  const std::vector<double>& nums = at.value();
  // Without FINGER the event belongs to finger 0, the one finger-tap and finger-swipe use, so a
  // second finger must be named.
  const int finger = nums.size() == 3 ? int(nums[2]) : 0;
  // Tested after the fraction is cut off, so 9.5 passes as finger 9 and 10 is refused.
  if (finger < 0 || finger > 9) return failure("FINGER is 0 to 9");
  rt::Phase p = w[0] == "finger-down" ? rt::Phase::Began : w[0] == "finger-move" ? rt::Phase::Moved : rt::Phase::Ended;
  if (auto fed = feedFinger(p, finger, float(nums[0]), float(nums[1])); !fed) return fed;
  loop_.runFor(kMoveStepMs);
  return rt::Result<>::ok();
}

}  // namespace zelvo
