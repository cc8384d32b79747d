#include "app/Script.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "runtime/VisibleTexts.h"

namespace zelvo {

namespace {

constexpr int64_t kTapHoldMs = 50;    // finger down to finger up
constexpr int64_t kAfterTapMs = 250;  // a person's pause between taps
constexpr int64_t kMoveStepMs = 16;
constexpr int64_t kWaitTextMs = 10000;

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
  return "?";
}

}  // namespace

std::optional<std::vector<ScriptCommand>> parseScript(const std::string& text, std::string& error) {
  std::vector<ScriptCommand> out;
  int lineNo = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    pos = nl == std::string::npos ? text.size() + 1 : nl + 1;
    ++lineNo;
    ScriptCommand c{lineNo, {}};
    size_t i = 0;
    while (i < line.size()) {
      char ch = line[i];
      if (ch == ' ' || ch == '\t' || ch == '\r') {
        ++i;
      } else if (ch == '#') {
        break;
      } else if (ch == '"') {
        size_t close = line.find('"', i + 1);
        if (close == std::string::npos) {
          error = "line " + std::to_string(lineNo) + ": unclosed quote";
          return std::nullopt;
        }
        c.words.push_back(line.substr(i + 1, close - i - 1));
        i = close + 1;
      } else {
        size_t end = line.find_first_of(" \t\r", i);
        c.words.push_back(line.substr(i, end == std::string::npos ? std::string::npos : end - i));
        i = end == std::string::npos ? line.size() : end;
      }
    }
    if (!c.words.empty()) out.push_back(std::move(c));
  }
  return out;
}

std::vector<ScriptRunner::Shown> ScriptRunner::visibleTexts() const { return rt::visibleTexts(loop_.frame()); }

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
    std::snprintf(box, sizeof box, "%s %.1f %.1f %.1f %.1f %.2f", kindName(c.kind), c.x, c.y, c.w, c.h, c.alpha);
    f << box;
    if (c.kind == rt::DrawKind::Text) f << " " << c.text;
    if (c.kind == rt::DrawKind::Image) f << " " << c.image;
    f << "\n";
  }
  return bool(f);
}

bool ScriptRunner::run(const std::vector<ScriptCommand>& commands, std::string& error) {
  for (auto& c : commands) {
    if (hooks_.say) {
      // Typed texts may be passwords: progress lines never echo them.
      bool typed = c.words[0] == "type" || c.words[0] == "field";
      std::string s;
      for (size_t i = 0; i < c.words.size(); ++i)
        s += (i ? " " : "") + (typed && i + 1 == c.words.size() && i > 0 ? std::string("***") : c.words[i]);
      hooks_.say("script " + std::to_string(c.line) + ": " + s);
    }
    if (!step(c, error)) {
      error = "line " + std::to_string(c.line) + ": " + error;
      return false;
    }
    if (loop_.quitRequested()) {
      error = "line " + std::to_string(c.line) + ": the app was closed";
      return false;
    }
  }
  return true;
}

bool ScriptRunner::step(const ScriptCommand& c, std::string& error) {
  const auto& w = c.words;
  const std::string& cmd = w[0];
  auto needArgs = [&](size_t min, size_t max, const char* usage) {
    if (w.size() - 1 < min || w.size() - 1 > max) {
      error = std::string("usage: ") + usage;
      return false;
    }
    return true;
  };
  std::vector<double> nums;
  auto numbers = [&](size_t from, size_t count) {
    nums.clear();
    for (size_t i = from; i < from + count && i < w.size(); ++i) {
      double v;
      if (!toNumber(w[i], v)) {
        error = "'" + w[i] + "' is not a number";
        return false;
      }
      nums.push_back(v);
    }
    return true;
  };
  auto findText = [&](const std::string& needle, int n) -> std::optional<Shown> {
    for (auto& t : visibleTexts())
      if (t.text.find(needle) != std::string::npos && --n == 0) return t;
    return std::nullopt;
  };

  if (cmd == "tap") {
    if (!needArgs(2, 2, "tap X Y") || !numbers(1, 2)) return false;
    tapAt(float(nums[0]), float(nums[1]));
  } else if (cmd == "tap-text") {
    if (!needArgs(1, 2, "tap-text TEXT [N]")) return false;
    int n = 1;
    if (w.size() == 3) {
      if (!numbers(2, 1)) return false;
      n = int(nums[0]);
    }
    auto t = findText(w[1], n);
    if (!t) {
      error = "no visible text contains \"" + w[1] + "\"" + (n > 1 ? " " + std::to_string(n) + " times" : "");
      return false;
    }
    tapAt(t->x + t->w / 2, t->y + t->h / 2);
  } else if (cmd == "press" || cmd == "move" || cmd == "release") {
    if (!needArgs(2, 2, "press|move|release X Y") || !numbers(1, 2)) return false;
    rt::Phase p = cmd == "press" ? rt::Phase::Began : cmd == "move" ? rt::Phase::Moved : rt::Phase::Ended;
    loop_.touch(p, float(nums[0]), float(nums[1]));
    loop_.runFor(kMoveStepMs);
  } else if (cmd == "swipe") {
    if (!needArgs(4, 5, "swipe X1 Y1 X2 Y2 [STEPS]") || !numbers(1, w.size() - 1)) return false;
    int steps = nums.size() == 5 ? std::max(1, int(nums[4])) : 10;
    float x1 = float(nums[0]), y1 = float(nums[1]), x2 = float(nums[2]), y2 = float(nums[3]);
    loop_.touch(rt::Phase::Began, x1, y1);
    for (int i = 1; i <= steps; ++i) {
      loop_.runFor(kMoveStepMs);
      float f = float(i) / float(steps);
      loop_.touch(rt::Phase::Moved, x1 + (x2 - x1) * f, y1 + (y2 - y1) * f);
    }
    loop_.runFor(kMoveStepMs);
    loop_.touch(rt::Phase::Ended, x2, y2);
    loop_.runFor(kAfterTapMs);
  } else if (cmd == "type") {
    if (!needArgs(1, 1, "type TEXT")) return false;
    if (!loop_.runtime().fields.focused()) {
      error = "no text field has the focus";
      return false;
    }
    loop_.typeText(w[1]);
    loop_.runFor(kMoveStepMs);
  } else if (cmd == "field") {
    if (!needArgs(2, 2, "field N TEXT") || !numbers(1, 1)) return false;
    auto ids = loop_.runtime().fields.inReadingOrder();
    int n = int(nums[0]);
    if (n < 1 || size_t(n) > ids.size()) {
      error = "there is no text field " + w[1] + " (" + std::to_string(ids.size()) + " shown)";
      return false;
    }
    auto& fields = loop_.runtime().fields;
    if (fields.hidden()) {
      error = "the text fields are hidden while a notice shows";
      return false;
    }
    fields.focus(ids[size_t(n - 1)]);
    fields.setText(ids[size_t(n - 1)], w[2]);
    loop_.runFor(kMoveStepMs);
  } else if (cmd == "wait") {
    if (!needArgs(1, 1, "wait MS") || !numbers(1, 1)) return false;
    loop_.runFor(int64_t(nums[0]));
  } else if (cmd == "wait-text") {
    if (!needArgs(1, 2, "wait-text TEXT [MS]")) return false;
    int64_t ms = kWaitTextMs;
    if (w.size() == 3) {
      if (!numbers(2, 1)) return false;
      ms = int64_t(nums[0]);
    }
    if (!loop_.runUntil([&] { return findText(w[1], 1).has_value(); }, ms)) {
      error = "\"" + w[1] + "\" was not shown within " + std::to_string(ms) + " ms";
      return false;
    }
  } else if (cmd == "expect-text") {
    if (!needArgs(1, 1, "expect-text TEXT")) return false;
    loop_.turn(0);
    if (!findText(w[1], 1)) {
      error = "expected a visible text containing \"" + w[1] + "\"";
      return false;
    }
  } else if (cmd == "expect-no-text") {
    if (!needArgs(1, 1, "expect-no-text TEXT")) return false;
    loop_.turn(0);
    if (findText(w[1], 1)) {
      error = "expected no visible text containing \"" + w[1] + "\"";
      return false;
    }
  } else if (cmd == "screenshot") {
    if (!needArgs(1, 1, "screenshot FILE")) return false;
    loop_.turn(0);
    if (!loop_.screenshot(w[1])) {
      error = "could not write the screenshot " + w[1];
      return false;
    }
    if (hooks_.say) hooks_.say("screenshot written: " + w[1]);
  } else if (cmd == "dump") {
    if (!needArgs(1, 1, "dump FILE")) return false;
    loop_.turn(0);
    if (!dump(w[1])) {
      error = "could not write " + w[1];
      return false;
    }
  } else if (cmd == "expect-field" || cmd == "wait-field") {
    if (!needArgs(2, cmd == "wait-field" ? 3 : 2, "expect-field NAME VALUE | wait-field NAME VALUE [MS]")) return false;
    if (!hooks_.readField) {
      error = "shared fields cannot be read here";
      return false;
    }
    auto matches = [&] { return hooks_.readField(w[1]).value_or("(absent)") == w[2]; };
    int64_t ms = 0;
    if (cmd == "wait-field") {
      ms = kWaitTextMs;
      if (w.size() == 4) {
        if (!numbers(3, 1)) return false;
        ms = int64_t(nums[0]);
      }
    }
    if (!loop_.runUntil(matches, ms)) {
      error = w[1] + " is " + hooks_.readField(w[1]).value_or("(absent)") + ", not " + w[2] +
              (ms ? " after " + std::to_string(ms) + " ms" : "");
      return false;
    }
  } else if (cmd == "push-remote") {
    if (!needArgs(1, 1, "push-remote TEXT")) return false;
    if (!hooks_.pushRemote) {
      error = "push notifications cannot be fed here";
      return false;
    }
    hooks_.pushRemote(w[1]);
    loop_.runFor(kMoveStepMs);
  } else if (cmd == "push-subscribe" || cmd == "push-unsubscribe") {
    if (!needArgs(1, 1, "push-subscribe TOPIC | push-unsubscribe TOPIC")) return false;
    if (!hooks_.pushTopic) {
      error = "push topics cannot be changed here";
      return false;
    }
    hooks_.pushTopic(w[1], cmd == "push-subscribe");
    loop_.runFor(kMoveStepMs);
  } else {
    error = "unknown command '" + cmd + "'";
    return false;
  }
  return true;
}

}  // namespace zelvo
