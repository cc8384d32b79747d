#pragma once
// Touch events as display objects receive them. Times are ms since start;
// points are canvas points.
#include <cstdint>
#include <functional>

namespace rt {

enum class Phase { Began, Moved, Ended };

struct TouchEvent {
  Phase phase = Phase::Began;
  int64_t time = 0;
  float xStart = 0, yStart = 0;  // where the touch began
  float x = 0, y = 0;            // where it is now
};

// Returns true to stop the event from reaching the objects below.
using TouchListener = std::function<bool(const TouchEvent&)>;

}  // namespace rt
