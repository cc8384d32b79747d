#pragma once
// An in-process app on test doubles: virtual clock, scripted network, fake platform.
// Drive it by canvas coordinates and read back visible texts, shared state and the
// requests sent.
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "runtime/VisibleTexts.h"
#include "runtime/fake/TestRuntime.h"

namespace zelvo::test {

using VisibleText = rt::VisibleText;

class TestApp {
 public:
  explicit TestApp(const rt::TestRuntimeOptions& options = {}, AppSettings settings = testSettings());
  static AppSettings testSettings();

  void start() {
    app->start();
    settle();
  }

  // Runs the loop until nothing is due now (no clock movement).
  void settle();
  // Moves the virtual clock on by `ms`, firing timers and landing replies.
  void advance(int64_t ms);

  void tap(float x, float y);  // began, 50 ms, ended
  void press(float x, float y);
  void move(float x, float y);
  void release(float x, float y);
  void swipe(float x1, float y1, float x2, float y2, int steps = 8);
  bool tapText(const std::string& needle, int n = 1);

  std::vector<VisibleText> texts() const;  // what a person sees, top to bottom, left to right
  // Every text drawn, covered or not: for tests of what lies beneath the screens.
  std::vector<VisibleText> drawnTexts() const;
  bool hasDrawnText(const std::string& needle) const;
  bool hasText(const std::string& needle) const;
  std::optional<VisibleText> findText(const std::string& needle, int n = 1) const;
  std::string allText() const;  // every visible text, one a line

  rt::ScriptedHttp& http() { return *trt.http; }
  std::vector<std::string> requests(const std::string& pattern = "") const { return trt.http->requestsTo(pattern); }
  Datos& datos() { return app->datos; }
  Globals& g() { return app->g; }
  std::string console() const;  // every console line

  rt::TestRuntime trt;
  std::unique_ptr<App> app;
};

}  // namespace zelvo::test
