/*
 * Runs rt::Timers on a virtual clock: a test advances the time, and runDue() then fires what has
 * come due. An rt::Timer handle owns its timer, so destroying or reassigning the handle cancels
 * it. Several tests cancel or restart timers from inside a callback, while runDue() is still
 * working through its turn.
 */
#include <vector>

#include <gtest/gtest.h>

#include "runtime/Timers.h"

namespace {

struct TimersFixture : ::testing::Test {
  // Declared before timers, which is built on it and reads its time.
  rt::VirtualClock clock;
  rt::Timers timers{clock};
  std::vector<std::string> fired;

  // Stops at each due time on the way to t, so a callback reads its own due time from the clock: a
  // period of 30 gives 30, 60, 90. A timer that kept restarting itself with delay 0 would never
  // let the loop end.
  void runTo(int64_t t) {
    while (true) {
      auto due = timers.nextDue();
      if (!due || *due > t) break;
      clock.advanceTo(*due);
      timers.runDue();
    }
    clock.advanceTo(t);
    timers.runDue();
  }
};

TEST_F(TimersFixture, OneShotFiresOnceAtItsTime) {
  rt::Timer t = timers.after(100, [&] { fired.push_back("a"); });
  runTo(99);
  EXPECT_TRUE(fired.empty());
  EXPECT_TRUE(t.active());
  runTo(100);
  EXPECT_EQ(fired, std::vector<std::string>{"a"});
  EXPECT_FALSE(t.active());
  runTo(1000);
  EXPECT_EQ(fired.size(), 1u);
}

TEST_F(TimersFixture, RepeatingHonoursCountAndPeriod) {
  rt::Timer t = timers.every(
      30, [&] { fired.push_back(std::to_string(clock.now())); }, 3);
  runTo(1000);
  EXPECT_EQ(fired, (std::vector<std::string>{"30", "60", "90"}));
  EXPECT_FALSE(t.active());
}

TEST_F(TimersFixture, CancellingIsHarmlessInEveryState) {
  rt::Timer empty;
  empty.cancel();
  empty.cancel();
  rt::Timer t = timers.after(10, [&] { fired.push_back("x"); });
  t.cancel();
  t.cancel();
  runTo(100);
  EXPECT_TRUE(fired.empty());
  rt::Timer done = timers.after(10, [&] { fired.push_back("y"); });
  runTo(200);
  done.cancel();  // already fired
  EXPECT_EQ(fired, std::vector<std::string>{"y"});
}

TEST_F(TimersFixture, DestroyedHandleCancels) {
  {
    rt::Timer t = timers.every(10, [&] { fired.push_back("tick"); });
  }
  runTo(100);
  EXPECT_TRUE(fired.empty());
  EXPECT_EQ(timers.size(), 0u);
}

TEST_F(TimersFixture, RepeatingTimerMayCancelItselfInItsCallback) {
  rt::Timer t;
  int ticks = 0;
  // The callback finds t already assigned because it first runs in runTo, not inside every(). It
  // cancels the timer whose callback is still executing, and ticks stays at 2 although ten periods
  // fit.
  t = timers.every(10, [&] {
    if (++ticks == 2) t.cancel();
  });
  runTo(100);
  EXPECT_EQ(ticks, 2);
}

TEST_F(TimersFixture, OneShotMayRestartItselfAndFiresNoEarlierThanNextTurn) {
  rt::Timer t;
  int runs = 0;
  // A std::function, so that the lambda can refer to itself; it has to outlive the timers that
  // call it. The clock stays put, so a restarted timer is due at once and only the turn boundary
  // holds it back.
  std::function<void()> again = [&] {
    ++runs;
    if (runs < 3) t = timers.after(0, again);
  };
  t = timers.after(0, again);
  timers.runDue();  // first turn: only the first run, the restarted one waits
  EXPECT_EQ(runs, 1);
  timers.runDue();
  EXPECT_EQ(runs, 2);
  timers.runDue();
  EXPECT_EQ(runs, 3);
}

TEST_F(TimersFixture, EarlierCallbackCancellingALaterDueTimerStopsIt) {
  rt::Timer second;
  rt::Timer first = timers.after(10, [&] {
    fired.push_back("first");
    second.cancel();
  });
  // Both timers are due at 10, so this one is cancelled within the very turn that would have fired
  // it.
  second = timers.after(10, [&] { fired.push_back("second"); });
  runTo(10);
  EXPECT_EQ(fired, std::vector<std::string>{"first"});
}

TEST_F(TimersFixture, MoveAssignCancelsThePreviousTimer) {
  rt::Timer t = timers.after(10, [&] { fired.push_back("old"); });
  t = timers.after(20, [&] { fired.push_back("new"); });
  runTo(100);
  EXPECT_EQ(fired, std::vector<std::string>{"new"});
}

}  // namespace

namespace {

TEST(TimersCurrent, ARepeatingCallbackEndsItsOwnTimer) {
  rt::VirtualClock clock;
  rt::Timers timers{clock};
  int ticks = 0;
  rt::Timer t = timers.every(10, [&] {
    if (++ticks == 3) timers.cancelCurrent();
  });
  // Ten periods pass, but the third tick ends the timer at 30 and the later turns find nothing to
  // run.
  for (int i = 1; i <= 10; ++i) {
    clock.advanceTo(10 * i);
    timers.runDue();
  }
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(t.active());
  timers.cancelCurrent();  // outside a callback: nothing
}

}  // namespace
