/*
 * Measures touches against the one shared `pretime`, so a touch taken by one listener also holds
 * back the others.
 */
#include "core/Debounce.h"

namespace zelvo {

bool waitedOver(const Globals& g, const rt::TouchEvent& e, int64_t delayMs, TouchPhase phase) {
  // Strictly later: with `pretime` 1000 and a delay of 100, a touch at 1100 is refused and one at
  // 1101 passes.
  const bool late = e.time > g.pretime + delayMs;
  switch (phase) {
    case TouchPhase::Ended:
      return e.phase == rt::Phase::Ended && late;
    case TouchPhase::Began:
      return e.phase == rt::Phase::Began && late;
    case TouchPhase::Any:
      return late;
    case TouchPhase::EndedOrLate:
      return e.phase == rt::Phase::Ended || late;
  }
  return false;
}

void markTouch(Globals& g, int64_t time) { g.pretime = time; }

void forgetTouches(Globals& g) { g.pretime = 0; }

bool acceptTouch(Globals& g, const rt::TouchEvent& e, int64_t delayMs, TouchPhase phase) {
  if (!waitedOver(g, e, delayMs, phase)) return false;
  markTouch(g, e.time);
  return true;
}

}  // namespace zelvo
