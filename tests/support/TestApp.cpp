/*
 * Turns gestures and text lookups into calls on an App that runs on a test runtime. Each touch
 * goes through the loop and is followed by settle(), so a test reads the screen after the app has
 * reacted, while time passes through advance(). Lookups read the scene's current draw list, and
 * tapText() feeds a found position back in as a tap.
 */
#include "support/TestApp.h"

#include <algorithm>
#include <chrono>

namespace zelvo::test {

AppSettings TestApp::testSettings() {
  AppSettings s;
  s.serviceUrl = "https://service.test";
  s.graphUrl = "http://graph.test";
  s.apAddress = "127.0.0.1:9";
  return s;
}

// trt is declared before app, so the runtime exists before the App built on it and is destroyed
// after it.
TestApp::TestApp(const rt::TestRuntimeOptions& options, AppSettings settings) : trt(options) {
  app = std::make_unique<App>(trt.runtime(), std::move(settings));
}

void TestApp::settle() {
  // Until nothing is due now; open requests (a real client) are given a real-time
  // bound to land, without the clock moving.
  const auto start = std::chrono::steady_clock::now();
  // With no request open, at most 100 turns run, which ends a chain of timers that keep re-arming
  // for now. Open requests lift that limit and leave only the 15 seconds below.
  for (int i = 0; i < 100 || trt.runtime().http.inFlight() > 0; ++i) {
    trt.loop().turn(0);
    if (trt.runtime().http.inFlight() == 0) {
      auto due = trt.timers->nextDue();
      // A timer due exactly now still has to fire, so only a later one ends the loop.
      if (!due || *due > trt.clock.now()) break;
    }
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(15)) break;
  }
}

void TestApp::advance(int64_t ms) { trt.loop().runFor(ms); }

void TestApp::press(float x, float y) {
  trt.loop().touch(rt::Phase::Began, x, y);
  settle();
}
void TestApp::move(float x, float y) {
  trt.loop().touch(rt::Phase::Moved, x, y);
  settle();
}
void TestApp::release(float x, float y) {
  trt.loop().touch(rt::Phase::Ended, x, y);
  settle();
}

void TestApp::tap(float x, float y) {
  press(x, y);
  advance(50);
  release(x, y);
}

void TestApp::swipe(float x1, float y1, float x2, float y2, int steps) {
  press(x1, y1);
  for (int i = 1; i <= steps; ++i) {
    advance(16);
    // From x 0 to 80 in 8 steps the moves land on 10, 20 and so on to 80, 16 ms apart, so the
    // release adds no further distance.
    move(x1 + (x2 - x1) * float(i) / float(steps), y1 + (y2 - y1) * float(i) / float(steps));
  }
  release(x2, y2);
}

std::vector<VisibleText> TestApp::texts() const { return rt::visibleTexts(trt.scene->drawList()); }

std::vector<VisibleText> TestApp::drawnTexts() const {
  std::vector<VisibleText> out;
  for (auto& c : trt.scene->drawList())
    if (c.kind == rt::DrawKind::Text && !c.text.empty()) out.push_back({c.text, c.x, c.y, c.w, c.h, c.alpha});
  return out;
}

bool TestApp::hasDrawnText(const std::string& needle) const {
  for (auto& t : drawnTexts())
    if (t.text.find(needle) != std::string::npos) return true;
  return false;
}

bool TestApp::hasText(const std::string& needle) const { return findText(needle).has_value(); }

// n counts from 1 and drops only on a match, because the text test comes first: with n = 2 the
// first match is passed over and the second returned.
std::optional<VisibleText> TestApp::findText(const std::string& needle, int n) const {
  for (auto& t : texts())
    if (t.text.find(needle) != std::string::npos && --n == 0) return t;
  return std::nullopt;
}

bool TestApp::tapText(const std::string& needle, int n) {
  auto t = findText(needle, n);
  if (!t) return false;
  tap(t->x + t->w / 2, t->y + t->h / 2);
  return true;
}

std::string TestApp::allText() const {
  std::string s;
  for (auto& t : texts()) s += t.text + "\n";
  return s;
}

std::string TestApp::console() const {
  std::string s;
  for (auto& l : trt.console.lines) s += l + "\n";
  return s;
}

}  // namespace zelvo::test
