#pragma once
// Real time and device time. Device time starts at the real time of start-up
// and runs `speed` times faster; the physics, the programme slot and a meter's
// daily curve follow device time, while report times, connection limits and
// recorded samples carry real time, which is what the app compares them with.
#include <chrono>
#include <ctime>

class SimClock {
 public:
  explicit SimClock(double speed = 1.0);

  std::time_t realNow() const;
  std::time_t deviceNow() const;
  double speed() const { return speed_; }
  // Device seconds that pass in the given real seconds.
  double deviceSeconds(double realSeconds) const { return realSeconds * speed_; }

 private:
  double speed_ = 1.0;
  std::chrono::system_clock::time_point start_ = std::chrono::system_clock::now();
};
