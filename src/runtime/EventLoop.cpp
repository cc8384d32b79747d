#include "runtime/EventLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace rt {

namespace {
constexpr int64_t kFrameMs = 33;  // 30 frames a second
constexpr int64_t kCaretMs = 500;
// A turn warms what screens asked for only when nothing is due sooner than this.
constexpr int64_t kWarmIdleMs = 20;
// What "no limit" means for one turn's wait: a day, within an int of ms.
constexpr int64_t kForeverMs = 24LL * 3600 * 1000;
}  // namespace

EventLoop::EventLoop(Runtime& rt, Frontend* frontend) : rt_(rt), frontend_(frontend) {}

void EventLoop::touch(Phase phase, float x, float y) {
  // A touch that begins on a text field belongs to it for the whole gesture.
  if (phase == Phase::Began) {
    fieldTouch_ = false;
    if (auto id = rt_.fields.hitTest(x, y)) {
      rt_.fields.focus(*id);
      fieldTouch_ = true;
      return;
    }
  } else if (fieldTouch_) {
    if (phase == Phase::Ended) fieldTouch_ = false;
    return;
  }
  rt_.scene.touch(phase, x, y, rt_.clock.now());
}

void EventLoop::typeText(const std::string& utf8) { rt_.fields.type(utf8); }

void EventLoop::handle(const InputEvent& e) {
  switch (e.type) {
    case InputEvent::Type::Touch:
      touch(e.phase, e.x, e.y);
      break;
    case InputEvent::Type::Text:
      rt_.fields.type(e.text);
      break;
    case InputEvent::Type::Backspace:
      rt_.fields.backspace();
      break;
    case InputEvent::Type::Quit:
      quit_ = true;
      break;
  }
}

DrawList EventLoop::frame() const {
  DrawList list = rt_.scene.drawList();
  bool caretOn = (rt_.clock.now() / kCaretMs) % 2 == 0;
  rt_.fields.appendDrawCommands(list, caretOn);
  return list;
}

bool EventLoop::screenshot(const std::string& path) {
  if (!frontend_) return false;
  return frontend_->screenshot(frame(), path);
}

void EventLoop::present(bool force) {
  if (!frontend_) return;
  const auto request = rt_.fields.keyboardRequest();
  if (request != keyboard_) {
    frontend_->setKeyboard(request);
    keyboard_ = request;
  }
  const bool keyboard = request.has_value();
  int64_t now = rt_.clock.now();
  bool changed = rt_.scene.dirty() || rt_.fields.takeDirty() || (keyboard && now / kCaretMs != lastPresent_ / kCaretMs);
  if (!changed && !force) return;
  if (!force && now - lastPresent_ < kFrameMs && !rt_.clock.isVirtual()) {
    rt_.scene.markDirty();  // draw it at the next frame slot
    return;
  }
  rt_.scene.takeDirty();
  frontend_->present(frame());
  lastPresent_ = now;
}

bool EventLoop::warmOne(int64_t wait) {
  if (!rt_.scene.warmPending()) return false;
  if (!frontend_) {
    rt_.scene.dropWarm();  // nothing will draw them
    return false;
  }
  // Only when nothing is due for a while and no frame waits to be drawn: one
  // piece a turn, so input, replies and timers are looked at again between pieces.
  if (wait < kWarmIdleMs || rt_.scene.dirty()) return false;
  const DrawCommand c = *rt_.scene.takeWarm();
  if (frontend_->warm(c)) return true;
  rt_.scene.returnWarm(c);
  return false;
}

bool EventLoop::idle() const { return rt_.http.inFlight() == 0 && !rt_.web.loading(); }

void EventLoop::turn(int64_t maxWaitMs) {
  if (frontend_) frontend_->pollInput([this](const InputEvent& e) { handle(e); });
  rt_.http.poll();
  if (rt_.inbox) rt_.inbox->runPosted();
  rt_.timers.runDue();
  rt_.scene.collect();
  rt_.web.poll();
  present(false);
  if (quit_) return;

  const int64_t now = rt_.clock.now();
  int64_t wait = std::max<int64_t>(maxWaitMs, 0);
  if (auto due = rt_.timers.nextDue()) wait = std::min(wait, std::max<int64_t>(*due - now, 0));
  if (warmOne(wait)) return;

  if (rt_.clock.isVirtual()) {
    auto* virt = static_cast<VirtualClock*>(&rt_.clock);
    if (rt_.http.inFlight() > 0) {
      // An open request holds the clock to real time: a slow reply lands as late
      // as a person would see it, and a hung one only when it times out.
      const auto start = std::chrono::steady_clock::now();
      rt_.http.wait(int(std::min<int64_t>(std::max<int64_t>(wait, 1), 10)));
      rt_.http.poll();
      const int64_t elapsed =
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
      if (rt_.http.inFlight() > 0 && wait > 0) virt->advance(std::min(wait, std::max<int64_t>(elapsed, 1)));
      return;
    }
    if (rt_.web.loading() && frontend_) {
      // So does a page that the browser engine is loading; its work arrives posted.
      const auto start = std::chrono::steady_clock::now();
      frontend_->waitInput(int(std::min<int64_t>(std::max<int64_t>(wait, 1), 10)));
      const int64_t elapsed =
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
      if (wait > 0) virt->advance(std::min(wait, std::max<int64_t>(elapsed, 1)));
      return;
    }
    if (wait > 0) virt->advance(wait);
    return;
  }

  if (wait == 0) return;
  if (rt_.scene.dirty()) wait = std::min<int64_t>(wait, kFrameMs);
  if (rt_.fields.keyboardShown()) wait = std::min<int64_t>(wait, kCaretMs);
  // The loop sleeps until the next timer, a reply, input or posted work.
  if (rt_.http.inFlight() > 0) {
    // Alternate between the network and input while requests are open.
    rt_.http.wait(int(std::min<int64_t>(wait, 10)));
    if (frontend_) frontend_->waitInput(0);
  } else if (frontend_) {
    frontend_->waitInput(int(wait));
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(wait));
  }
}

void EventLoop::runFor(int64_t ms) {
  const int64_t end = rt_.clock.now() + ms;
  while (!quit_ && rt_.clock.now() < end) turn(end - rt_.clock.now());
  // Work that is due exactly now still runs.
  turn(0);
}

bool EventLoop::runUntil(const std::function<bool()>& done, int64_t timeoutMs) {
  const int64_t end = rt_.clock.now() + timeoutMs;
  while (!quit_) {
    if (done()) return true;
    if (rt_.clock.now() >= end) break;
    turn(std::min<int64_t>(end - rt_.clock.now(), 50));
  }
  return done();
}

void EventLoop::run() {
  while (!quit_) turn(kForeverMs);
}

}  // namespace rt
