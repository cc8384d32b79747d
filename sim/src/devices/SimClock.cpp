/*
 * Derives device time by scaling the system time elapsed since construction: at speed 60, ten real
 * seconds move device time on by 600.
 */
#include "devices/SimClock.h"

// Zero or a negative speed falls back to 1, so device time cannot stand still or run backwards
// through the factor.
SimClock::SimClock(double speed) : speed_(speed > 0 ? speed : 1.0) {}

std::time_t SimClock::realNow() const { return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()); }

std::time_t SimClock::deviceNow() const {
  const auto elapsed = std::chrono::duration<double>(std::chrono::system_clock::now() - start_).count();
  return std::chrono::system_clock::to_time_t(start_) + static_cast<std::time_t>(elapsed * speed_);
}
