#pragma once
// The app's one thread: each turn takes input, runs finished network requests
// and the work that backend threads posted (push messages), fires due timers,
// destroys removed objects and presents a frame when something changed (at most
// 30 a second), then sleeps until the next timer, a reply, input or posted work,
// whichever comes first; before sleeping, it warms what the screens will draw
// next (Scene::warmImage), one piece a turn. With a virtual clock (tests,
// `--fast`), when nothing is pending the clock jumps to the next timer; while a
// request is open (or a web page loads) it moves only as fast as real time, so
// replies land when they would in real time.
#include <cstdint>
#include <functional>

#include "runtime/Frontend.h"
#include "runtime/Runtime.h"

namespace rt {

class EventLoop {
 public:
  EventLoop(Runtime& rt, Frontend* frontend);

  // One turn; waits at most `maxWaitMs` for something to do (real clock), or
  // moves a virtual clock on by at most that much.
  void turn(int64_t maxWaitMs);
  // Turns until the clock has moved `ms` on.
  void runFor(int64_t ms);
  // Turns until `done()` or until `timeoutMs` of clock time pass; returns done().
  bool runUntil(const std::function<bool()>& done, int64_t timeoutMs);
  // Turns until quit is asked (window closed).
  void run();
  bool quitRequested() const { return quit_; }
  void requestQuit() { quit_ = true; }

  // Input as if from the finger, at the clock's present time.
  void touch(Phase phase, float x, float y);
  void typeText(const std::string& utf8);

  DrawList frame() const;  // scene, then text fields
  bool screenshot(const std::string& path);
  Runtime& runtime() { return rt_; }
  Frontend* frontend() { return frontend_; }

 private:
  void handle(const InputEvent& e);
  void present(bool force);
  bool idle() const;
  // Warms one thing the scene asked for when the turn would otherwise wait
  // `wait` ms with nothing to do; true when it did (the turn then ends, and the
  // next one looks at input and timers again).
  bool warmOne(int64_t wait);

  Runtime& rt_;
  Frontend* frontend_;
  bool quit_ = false;
  bool fieldTouch_ = false;  // the current touch went to a text field
  int64_t lastPresent_ = -1000;
  std::optional<KeyboardRequest> keyboard_;  // as last told to the frontend
};

}  // namespace rt
