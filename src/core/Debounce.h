#pragma once
// The debounce of every touch listener. `pretime` holds the time of the last
// accepted touch; a touch counts only when it comes more than the listener's delay
// after it, and it becomes the last accepted one when the listener takes it. No
// other app code reads or writes `pretime`.
#include <cstdint>

#include "core/Datos.h"
#include "runtime/Touch.h"

namespace zelvo {

// The phases in which a listener takes a touch: its end, its start, any event of
// it, or its end whatever the delay and any other event once the delay is over.
enum class TouchPhase { Ended, Began, Any, EndedOrLate };

// Whether `e` is in `phase` and comes more than `delayMs` after the last accepted touch.
bool waitedOver(const Globals& g, const rt::TouchEvent& e, int64_t delayMs, TouchPhase phase = TouchPhase::Ended);

// `time` becomes the last accepted touch.
void markTouch(Globals& g, int64_t time);

// No touch has been accepted: the next one passes whatever its time.
void forgetTouches(Globals& g);

// `waitedOver`, and then `e` marked as the last accepted touch.
bool acceptTouch(Globals& g, const rt::TouchEvent& e, int64_t delayMs = 100, TouchPhase phase = TouchPhase::Ended);

}  // namespace zelvo
