// The one debounce of the touch listeners: which phases pass, the delay's bound,
// and that only a taken touch becomes the last accepted one.
#include <gtest/gtest.h>

#include "core/Debounce.h"

namespace zelvo {
namespace {

TEST(Debounce, PhasesAndTheDelaysBound) {
  using P = rt::Phase;
  struct Case {
    TouchPhase when;
    P phase;
    int64_t time;  // the last accepted touch was at 1000, the delay is 100
    bool taken;
  } cases[] = {
      {TouchPhase::Ended, P::Ended, 1101, true},       {TouchPhase::Ended, P::Ended, 1100, false},
      {TouchPhase::Ended, P::Began, 1500, false},      {TouchPhase::Ended, P::Moved, 1500, false},
      {TouchPhase::Began, P::Began, 1101, true},       {TouchPhase::Began, P::Ended, 1500, false},
      {TouchPhase::Began, P::Began, 1050, false},      {TouchPhase::Any, P::Moved, 1101, true},
      {TouchPhase::Any, P::Ended, 1100, false},        {TouchPhase::EndedOrLate, P::Ended, 1000, true},
      {TouchPhase::EndedOrLate, P::Moved, 1101, true}, {TouchPhase::EndedOrLate, P::Moved, 1100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.when) << " phase " << int(c.phase) << " at " << c.time);
    Globals g;
    markTouch(g, 1000);
    const rt::TouchEvent e{.phase = c.phase, .time = c.time};
    EXPECT_EQ(waitedOver(g, e, 100, c.when), c.taken);
    EXPECT_EQ(g.pretime, 1000);  // asking changes nothing
    EXPECT_EQ(acceptTouch(g, e, 100, c.when), c.taken);
    EXPECT_EQ(g.pretime, c.taken ? c.time : 1000);
  }
}

TEST(Debounce, AfterForgettingTheNextTouchPasses) {
  Globals g;
  markTouch(g, 5000);
  EXPECT_FALSE(acceptTouch(g, {.phase = rt::Phase::Ended, .time = 5050}));
  forgetTouches(g);
  EXPECT_TRUE(acceptTouch(g, {.phase = rt::Phase::Ended, .time = 101}));
  // A second tap within the delay of the first is dropped.
  EXPECT_FALSE(acceptTouch(g, {.phase = rt::Phase::Ended, .time = 150}));
}

}  // namespace
}  // namespace zelvo
