/*
 * Drives the event loop through its timers, HTTP replies, input and drawing, and checks what
 * happened and at what time. Most tests build a TestRuntime, whose virtual clock moves as runFor
 * or turn is called, so timers of several seconds need no real waiting. CountingFrontend takes the
 * place of the window: a test fills its queue, runs a turn, and reads back what the loop told it.
 * Two tests bring in real time: one through a request that takes real milliseconds, the other by
 * running a second loop on RealClock.
 */
#include <algorithm>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "runtime/fake/TestRuntime.h"

namespace {

// A frontend without a window: waitInput returns at once, so no turn blocks on it. The tests below
// derive from it and override just the call they want to record.
struct CountingFrontend : rt::Frontend {
  int presents = 0;
  std::vector<rt::InputEvent> queued;
  void pollInput(const std::function<void(const rt::InputEvent&)>& sink) override {
    // The events are taken out before any is delivered, so each is delivered once, and one queued
    // by a sink waits for the next poll instead of changing the vector being walked.
    auto q = std::move(queued);
    queued.clear();
    for (auto& e : q) sink(e);
  }
  void present(const rt::DrawList&) override { ++presents; }
  bool screenshot(const rt::DrawList&, const std::string&) override { return true; }
  void waitInput(int) override {}
  void setKeyboard(const std::optional<rt::KeyboardRequest>&) override {}
};

TEST(EventLoop, VirtualClockJumpsToTheNextTimer) {
  rt::TestRuntime trt;
  std::vector<int64_t> fired;
  // The period divides the run exactly, 2 x 6500 = 13000, so the third expected time also shows
  // that a timer due at the very end of runFor still fires.
  rt::Timer a = trt.timers->every(6500, [&] { fired.push_back(trt.clock.now()); });
  rt::Timer b = trt.timers->after(275, [&] { fired.push_back(trt.clock.now()); });
  trt.loop().runFor(13000);
  EXPECT_EQ(fired, (std::vector<int64_t>{275, 6500, 13000}));
  EXPECT_EQ(trt.clock.now(), 13000);
}

TEST(EventLoop, RepliesLandBeforeTimeMovesOnAndInRequestOrder) {
  rt::TestRuntime trt;
  trt.http->reply("/a", "first");
  trt.http->reply("/b", "second");
  std::vector<std::string> got;
  int64_t landedAt = -1;
  // Both requests start inside a timer at 100 ms, so the time their replies land can be told apart
  // from the start of the run.
  rt::Timer t = trt.timers->after(100, [&] {
    trt.http->get("https://x/a", [&](const rt::HttpResult& r) {
      got.push_back(r.body);
      landedAt = trt.clock.now();
    });
    trt.http->get("https://x/b", [&](const rt::HttpResult& r) { got.push_back(r.body); });
  });
  // Gives the clock somewhere to jump to: if replies waited for the next timer, landedAt would be
  // 5000 and not 100.
  rt::Timer later = trt.timers->after(5000, [] {});
  trt.loop().runFor(10000);
  EXPECT_EQ(got, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(landedAt, 100);
}

TEST(EventLoop, UnmatchedAddressFailsAsTransportErrorAndHungOneNeverLands) {
  rt::TestRuntime trt;
  trt.http->hang("/slow");
  int transport = 0, hung = 0;
  // transportError is added as 0 or 1, so the total counts failed replies and not just replies.
  trt.http->get("https://x/none", [&](const rt::HttpResult& r) { transport += r.transportError; });
  trt.http->get("https://x/slow", [&](const rt::HttpResult&) { ++hung; });
  trt.loop().runFor(60000);
  EXPECT_EQ(transport, 1);
  EXPECT_EQ(hung, 0);
  // The request that hangs still counts as open after a virtual minute, while the unmatched one
  // has been answered and is gone.
  EXPECT_EQ(trt.http->open(), 1u);
}

TEST(EventLoop, PresentsOnlyWhenSomethingChanged) {
  CountingFrontend front;
  rt::TestRuntime trt(rt::TestRuntimeOptions{.frontend = &front});
  trt.loop().turn(0);
  // The count after the first turn is the baseline, so the test does not depend on how many
  // presents a fresh scene takes.
  int afterFirst = front.presents;
  for (int i = 0; i < 10; ++i) trt.loop().turn(100);
  EXPECT_EQ(front.presents, afterFirst);
  trt.scene->rect(trt.scene->root(), 0, 0, 10, 10);
  trt.loop().turn(0);
  EXPECT_EQ(front.presents, afterFirst + 1);
}

TEST(EventLoop, TouchOnAFieldFocusesItAndIsNotSeenByTheSceneBelow) {
  CountingFrontend front;
  rt::TestRuntime trt(rt::TestRuntimeOptions{.frontend = &front});
  int sceneTouches = 0;
  // This rect fills the whole canvas and takes what it is given, so a touch the field let through
  // would be counted here.
  trt.scene->rect(trt.scene->root(), 0, 0, 720, 1280).onTouch([&](const rt::TouchEvent&) {
    ++sceneTouches;
    return true;
  });
  rt::TextField f = trt.fields.create({.x = 100, .y = 100, .w = 300, .h = 50});
  // All four events arrive in one turn and their order matters: the touch at (150, 120) is inside
  // the field (x 100 to 400, y 100 to 150) and must focus it before the text comes. The last
  // touch, at (10, 10), misses the field and is the one the scene counts.
  front.queued = {{rt::InputEvent::Type::Touch, rt::Phase::Began, 150, 120, ""},
                  {rt::InputEvent::Type::Touch, rt::Phase::Ended, 150, 120, ""},
                  {rt::InputEvent::Type::Text, rt::Phase::Began, 0, 0, "hola"},
                  {rt::InputEvent::Type::Touch, rt::Phase::Began, 10, 10, ""}};
  trt.loop().turn(0);
  EXPECT_EQ(f.text(), "hola");
  EXPECT_EQ(sceneTouches, 1);
}

// The frontend hears of each change of the focused field, its kind and box, once:
// a field touched, another, the keyboard dismissed, the fields hidden and shown.
TEST(EventLoop, TheKeyboardIsAskedForTheFocusedFieldAndGoesWhenItIsLeft) {
  struct KeyboardRecorder : CountingFrontend {
    std::vector<std::optional<rt::KeyboardRequest>> told;
    void setKeyboard(const std::optional<rt::KeyboardRequest>& field) override { told.push_back(field); }
  } front;
  rt::TestRuntime trt(rt::TestRuntimeOptions{.frontend = &front});
  rt::TextField pin = trt.fields.create({.x = 100, .y = 900, .w = 200, .h = 50, .kind = rt::FieldKind::Numeric});
  rt::TextField name = trt.fields.create({.x = 100, .y = 200, .w = 400, .h = 60});
  const rt::KeyboardRequest pinKeys{.kind = rt::FieldKind::Numeric, .x = 100, .y = 900, .w = 200, .h = 50};
  const rt::KeyboardRequest nameKeys{.kind = rt::FieldKind::Plain, .x = 100, .y = 200, .w = 400, .h = 60};
  // Each tap ends with a turn, because the queued input is polled, and the frontend told of the
  // focus, while the loop runs.
  auto tap = [&](float x, float y) {
    front.queued = {{rt::InputEvent::Type::Touch, rt::Phase::Began, x, y, ""},
                    {rt::InputEvent::Type::Touch, rt::Phase::Ended, x, y, ""}};
    trt.loop().turn(0);
  };
  trt.loop().turn(0);
  // With no field focused from the start there is no change to tell, not even an empty request.
  EXPECT_TRUE(front.told.empty());
  tap(150, 920);
  tap(150, 930);  // the same field again: nothing new to tell
  tap(150, 220);
  trt.fields.dismissKeyboard();
  trt.loop().turn(0);
  // The pin field is tapped again after the dismissal, so the request is sent anew although its
  // box is the same as the first time.
  tap(150, 920);
  trt.fields.setHidden(true);
  trt.loop().turn(0);
  trt.fields.setHidden(false);
  trt.loop().turn(0);
  // In order: pin tapped, name tapped, keyboard dismissed, pin tapped, fields hidden, fields
  // shown. The last entry comes without a touch, since showing the fields gives pin its focus
  // back.
  const std::vector<std::optional<rt::KeyboardRequest>> want = {pinKeys, nameKeys,     std::nullopt,
                                                                pinKeys, std::nullopt, pinKeys};
  EXPECT_EQ(front.told, want);
}

}  // namespace

// A request that takes `ms` of real time.
struct SlowHttp : rt::Http {
  explicit SlowHttp(int ms) : ms_(ms) {}
  // Keeps a single completion, which is enough for the one request its test makes; the reply is
  // due ms_ from this call on the steady clock.
  void get(const std::string&, rt::HttpCompletion done) override {
    done_ = std::move(done);
    until_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms_);
  }
  int poll() override {
    // The completion is moved out before it runs, so inFlight() is already 0 inside it and a get()
    // made from it is not wiped afterwards.
    if (done_ && std::chrono::steady_clock::now() >= until_) std::exchange(done_, {})(rt::HttpResult{.body = "ok"});
    return inFlight();
  }
  int inFlight() const override { return done_ ? 1 : 0; }
  void wait(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
  void cancelAll() override { done_ = {}; }
  int ms_;
  rt::HttpCompletion done_;
  std::chrono::steady_clock::time_point until_;
};

TEST(EventLoop, AnOpenRequestHoldsTheVirtualClockToRealTime) {
  // Declared before the runtime that holds a pointer to it, so it is destroyed after that runtime.
  SlowHttp http(300);
  rt::TestRuntimeOptions o;
  o.network = &http;
  rt::TestRuntime trt(o);
  int64_t landedAt = -1;
  std::vector<int64_t> ticks;
  rt::Timer tick = trt.timers->every(100, [&] { ticks.push_back(trt.clock.now()); });
  trt.runtime().http.get("https://x/slow", [&](const rt::HttpResult&) { landedAt = trt.clock.now(); });
  trt.loop().runFor(5000);
  // The reply took 300 ms of real time and lands no earlier than 300 ms into virtual
  // time (later on a loaded machine), with the timers that fell due meanwhile fired
  // in between, not all at once after it.
  EXPECT_GE(landedAt, 250);
  EXPECT_LT(landedAt, 5000);
  // Ticks fall every 100 ms, so a reply landing at 300 has those of 100 and 200 before it; had the
  // clock jumped ahead, the order would not show them.
  const auto before = std::count_if(ticks.begin(), ticks.end(), [&](int64_t at) { return at < landedAt; });
  EXPECT_GE(before, 2);
  // 5000 / 100 gives 50 ticks when none is missed; the bound leaves room for five.
  EXPECT_GE(ticks.size(), 45u);
  EXPECT_EQ(trt.clock.now(), 5000);
}

// On the real clock an idle loop sleeps until its next timer: it does not wake
// on its own while nothing is due.
TEST(EventLoop, IdleLoopSleepsUntilTheNextTimer) {
  struct WaitRecorder : CountingFrontend {
    rt::EventLoop* loop = nullptr;
    std::vector<int> waits;
    // Quits at the first wait instead of sleeping, so run() returns at once and the length the
    // loop meant to sleep is left in waits.
    void waitInput(int ms) override {
      waits.push_back(ms);
      loop->requestQuit();
    }
  };
  const struct {
    const char* what;
    std::optional<int64_t> timerMs;
    // A lower bound and not an exact value, because real time passes between setting the timer and
    // the wait: 6500 may have shrunk a little, but not below 6000. Without a timer the wait must
    // be at least an hour.
    int atLeast;
  } cases[] = {{"poll timer", 6500, 6000}, {"no timer", std::nullopt, 3600 * 1000}};
  for (const auto& c : cases) {
    rt::TestRuntime trt;
    rt::RealClock clock;
    rt::Timers timers(clock);
    // Borrows the parts of the test runtime but puts in the real clock and timers running on it;
    // the initialisers are positional, so their order must follow the fields of Runtime.
    rt::Runtime real{clock,    *trt.wall,  timers,      *trt.scene, trt.fields, trt.images,
                     *trt.web, *trt.http,  trt.prefs,   trt.creds,  trt.audio,  trt.push,
                     nullptr,  trt.alerts, trt.console, trt.random, {},         trt.dataDir.string()};
    WaitRecorder frontend;
    rt::EventLoop loop(real, &frontend);
    // Set after construction because each needs the other: the loop takes the frontend, and the
    // frontend must reach the loop to quit it.
    frontend.loop = &loop;
    rt::Timer poll;
    if (c.timerMs) poll = timers.every(*c.timerMs, [] {});
    loop.run();
    ASSERT_EQ(frontend.waits.size(), 1u) << c.what;
    EXPECT_GE(frontend.waits[0], c.atLeast) << c.what;
  }
}

// What a screen asks to warm reaches the frontend one piece a turn, and only in
// a turn that would otherwise wait: never while a timer is due within a few ms
// (the timers keep their times), each piece once however often it was asked for
// while waiting, a piece the frontend cannot make yet (no window so far) again
// later, in its order; with no frontend nothing is kept.
TEST(EventLoop, WarmsWhatTheSceneAskedForInIdleTurnsOnly) {
  struct WarmRecorder : CountingFrontend {
    bool ready = true;
    int refused = 0;
    std::vector<std::string> warmed;
    // Returning false means the piece could not be made yet and must stay queued; refusals are
    // counted so that the test can see how many were tried.
    bool warm(const rt::DrawCommand& c) override {
      if (!ready) {
        ++refused;
        return false;
      }
      // Labels a piece by its image path, or by font and whole size, as in "system@24".
      warmed.push_back(c.kind == rt::DrawKind::Image ? c.image : c.font + "@" + std::to_string(int(c.fontSize)));
      return true;
    }
  };
  WarmRecorder front;
  rt::TestRuntime trt(rt::TestRuntimeOptions{.frontend = &front});
  rt::Scene& scene = *trt.scene;
  std::vector<int64_t> ticks;
  // Fires every 10 ms, so during the first run there is no turn idle enough to warm in.
  rt::Timer busy = trt.timers->every(10, [&] { ticks.push_back(trt.clock.now()); });
  scene.warmImage("images/a.png", 20, 30, 100, 50);
  scene.warmImage("images/b.png", 0, 0, 60, 60);
  scene.warmImage("images/a.png", 20, 30, 100, 50);  // still waiting: not again
  scene.warmFont("system", 24);
  trt.loop().runFor(100);
  EXPECT_TRUE(front.warmed.empty()) << "warmed while a timer was due within a few ms";
  EXPECT_EQ(ticks, (std::vector<int64_t>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));

  busy.cancel();
  front.ready = false;
  rt::Timer later = trt.timers->after(1000, [&] { ticks.push_back(trt.clock.now()); });
  trt.loop().turn(1000);
  // Three pieces are waiting but one was tried: a refusal does not make the same turn go on to the
  // next.
  EXPECT_EQ(front.refused, 1);
  EXPECT_TRUE(front.warmed.empty());
  EXPECT_TRUE(scene.warmPending());

  front.ready = true;
  trt.loop().runFor(2000);
  EXPECT_EQ(front.warmed, (std::vector<std::string>{"images/a.png", "images/b.png", "system@24"}));
  // Set when the clock stood at 100, so 100 + 1000 = 1100.
  EXPECT_EQ(ticks.back(), 1100) << "the later timer kept its time";
  EXPECT_FALSE(scene.warmPending());

  rt::TestRuntime alone;
  alone.scene->warmImage("images/a.png", 0, 0, 10, 10);
  alone.loop().turn(1000);
  EXPECT_FALSE(alone.scene->warmPending()) << "kept with no frontend to draw it";
}
