/*
 * Turns time_t values into local calendar fields, fixed-layout texts and day positions, and reads
 * digit stamps back into time_t. Output goes through parts() and input through mktime, so both
 * directions use the process's time zone. Nothing is kept between calls.
 */
#include "text/LocalTime.h"

#include <cstdio>

#include "text/NumberText.h"

namespace LocalTime {

std::tm parts(std::time_t t) {
  std::tm out{};
  localtime_r(&t, &out);
  return out;
}

std::string reportText(std::time_t t) {
  const std::tm p = parts(t);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d %02d:%02d:%02d", p.tm_year + 1900, p.tm_mon + 1, p.tm_mday, p.tm_hour,
                p.tm_min, p.tm_sec);
  return buf;
}

std::string minuteStamp(std::time_t t) {
  const std::tm p = parts(t);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d", p.tm_year + 1900, p.tm_mon + 1, p.tm_mday, p.tm_hour,
                p.tm_min);
  return buf;
}

std::string shortText(std::time_t t) {
  const std::tm p = parts(t);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d/%02d %02d:%02d", p.tm_mday, p.tm_mon + 1, p.tm_hour, p.tm_min);
  return buf;
}

std::string longText(std::time_t t) {
  const std::tm p = parts(t);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d", p.tm_mday, p.tm_mon + 1, p.tm_year + 1900, p.tm_hour,
                p.tm_min);
  return buf;
}

std::string hourMinute(std::time_t t) {
  const std::tm p = parts(t);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d:%02d", p.tm_hour, p.tm_min);
  return buf;
}

std::optional<std::time_t> parseStamp(std::string_view digits) {
  if (digits.size() != 8 && digits.size() != 12 && digits.size() != 14) return std::nullopt;
  auto field = [&](std::size_t at, std::size_t len) -> long {
    // A part the stamp leaves out reads as 0, so an 8-digit stamp means 00:00:00 of its day.
    if (at + len > digits.size()) return 0;
    return NumberText::parseInt(digits.substr(at, len)).value_or(-1);
  };
  // Checks every character at once; even 14 digits stay within parseInt's limit of 18.
  if (!NumberText::parseInt(digits)) return std::nullopt;
  std::tm p{};
  p.tm_year = static_cast<int>(field(0, 4)) - 1900;
  p.tm_mon = static_cast<int>(field(4, 2)) - 1;
  p.tm_mday = static_cast<int>(field(6, 2));
  p.tm_hour = static_cast<int>(field(8, 2));
  p.tm_min = static_cast<int>(field(10, 2));
  p.tm_sec = static_cast<int>(field(12, 2));
  if (p.tm_mday == 0) p.tm_mday = 1;
  // mktime rolls out-of-range fields over instead of refusing them, so this check comes first.
  // Hour 24 passes and becomes 00 of the next day.
  if (p.tm_year < 70 || p.tm_mon < 0 || p.tm_mon > 11 || p.tm_mday > 31 || p.tm_hour > 24 || p.tm_min > 59 ||
      p.tm_sec > 60)
    return std::nullopt;
  // -1 lets mktime work out whether summer time applies on that date; the 0 left by p{} would mean
  // standard time and move summer stamps by an hour.
  p.tm_isdst = -1;
  const std::time_t t = std::mktime(&p);
  if (t == static_cast<std::time_t>(-1)) return std::nullopt;
  return t;
}

bool isMidnightStamp(std::string_view digits) { return digits.size() == 14 && digits.substr(8) == "000000"; }

// tm_wday has Sunday = 0, so Sunday gives (0 + 6) % 7 = 6 and Monday (1 + 6) % 7 = 0.
int weekdayFromMonday(std::time_t t) { return (parts(t).tm_wday + 6) % 7; }

int quarterSlot(std::time_t t) {
  const std::tm p = parts(t);
  // 14:50 gives 14 * 4 + 50 / 15 = 56 + 3 = 59.
  return p.tm_hour * 4 + p.tm_min / 15;
}

double hourOfDay(std::time_t t) {
  const std::tm p = parts(t);
  return p.tm_hour + p.tm_min / 60.0 + p.tm_sec / 3600.0;
}

}  // namespace LocalTime
