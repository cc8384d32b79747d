#pragma once
// The phone's local date and time: a starting wall-clock instant (the system's, or
// one given on the command line) advanced by the app clock, so that a virtual clock
// moves local time too.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "runtime/Clock.h"

namespace rt {

struct LocalTime {
  int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  int weekday = 1;  // 1 Monday … 7 Sunday
};

class WallClock {
 public:
  // `startEpoch`: seconds since 1970 at app clock 0; absent: the system time now.
  WallClock(const Clock& clock, std::optional<int64_t> startEpoch = std::nullopt);
  LocalTime now() const;
  int64_t epochSeconds() const;

  // "YYYY-MM-DDTHH:MM" read as local time.
  static std::optional<int64_t> parseLocal(const std::string& text);

 private:
  const Clock& clock_;
  int64_t startEpoch_ = 0;
};

// strftime over a local time ("%Y%m%d%H%M" and the like).
std::string formatLocal(const LocalTime& t, const char* format);

}  // namespace rt
