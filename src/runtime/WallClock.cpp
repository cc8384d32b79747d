/*
 * Derives local calendar time from a millisecond app clock, and parses and formats such times. The
 * constructor fixes an offset in seconds and every later reading adds the clock's current value to
 * it, so no periodic update is needed. Calendar conversion uses the C library and the process's
 * time zone.
 */
#include "runtime/WallClock.h"

#include <chrono>
#include <cstdio>

namespace rt {

WallClock::WallClock(const Clock& clock, std::optional<int64_t> startEpoch) : clock_(clock) {
  if (startEpoch) {
    // Taking off the clock's reading makes the given instant the time at construction: 1000 with
    // the clock at 5000 ms stores 995, and epochSeconds() then gives 1000.
    startEpoch_ = *startEpoch - clock.now() / 1000;
  } else {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    startEpoch_ = std::chrono::duration_cast<std::chrono::seconds>(now).count() - clock.now() / 1000;
  }
}

int64_t WallClock::epochSeconds() const { return startEpoch_ + clock_.now() / 1000; }

static std::tm toTm(const LocalTime& t) {
  std::tm tm{};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  // Sunday is 7 in LocalTime but 0 in std::tm; now() maps it back.
  tm.tm_wday = t.weekday % 7;
  tm.tm_isdst = -1;
  return tm;
}

LocalTime WallClock::now() const {
  std::time_t secs = std::time_t(epochSeconds());
  std::tm tm{};
  localtime_r(&secs, &tm);
  LocalTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = tm.tm_sec;
  t.weekday = tm.tm_wday == 0 ? 7 : tm.tm_wday;
  return t;
}

std::optional<int64_t> WallClock::parseLocal(const std::string& text) {
  int y, mo, d, h, mi;
  char tail;
  // The final %c catches trailing text: "2024-05-01T10:30Z" converts six fields instead of five
  // and is refused.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d%c", &y, &mo, &d, &h, &mi, &tail) != 5) return std::nullopt;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59) return std::nullopt;
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_isdst = -1;
  std::time_t t = std::mktime(&tm);
  if (t == -1 || tm.tm_mday != d) return std::nullopt;  // 31 February and the like
  return int64_t(t);
}

std::string formatLocal(const LocalTime& t, const char* format) {
  std::tm tm = toTm(t);
  char buf[128];
  // A result that does not fit the buffer makes strftime return 0, so the caller gets an empty
  // string.
  size_t n = std::strftime(buf, sizeof buf, format, &tm);
  return std::string(buf, n);
}

}  // namespace rt
