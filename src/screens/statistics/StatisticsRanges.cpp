/*
 * Turns clock times and picked dates into the digit strings of a statistics request, and two
 * durations into percentages. The functions keep no state; the current time is passed in by the
 * caller.
 */
#include "screens/statistics/StatisticsRanges.h"

#include <cmath>
#include <cstdio>

#include "core/Format.h"
#include "screens/statistics/Fcalendario.h"

namespace zelvo {

rt::LocalTime daysBefore(const rt::LocalTime& now, int dias) {
  rt::LocalTime t = now;
  fcalendario::dateFromDays(fcalendario::daysFromEpoch(now.year, now.month, now.day) - dias, t.year, t.month, t.day);
  // The second modulo lifts negative remainders: weekday 2 less 3 days gives -2, then 5, and so 6.
  t.weekday = ((now.weekday - 1 - dias) % 7 + 7) % 7 + 1;
  return t;
}

static std::string minuteText(const rt::LocalTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute);
  return buf;
}

DateRange quickRange(const rt::LocalTime& now, int dias) {
  const std::string tail = dias == 1 ? "00" : "";
  return DateRange{minuteText(daysBefore(now, dias)) + tail, minuteText(now) + tail};
}

std::string eightDigits(int ano, int mes, int dia) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", ano, mes, dia);
  return buf;
}

std::string initialDateText(const rt::LocalTime& now) {
  return std::to_string(now.year) + "/" + std::to_string(now.month) + "/" + std::to_string(now.day);
}

std::string dayStamp(const std::string& dateText, bool isStart, const rt::LocalTime& now) {
  return (isStart ? eightDigits(now.year, now.month, now.day) : dateText) + "000000";
}

OnOffSplit onOffSplit(const std::string& onSeconds, const std::string& offSeconds) {
  const std::optional<double> on = parseNumber(onSeconds), off = parseNumber(offSeconds);
  // A zero sum is refused here, before it could become the divisor below.
  if (!on || !off || *on < 0 || *off < 0 || *on + *off <= 0) return OnOffSplit{};
  const double total = *on + *off;
  // Each share is rounded by itself, so 1 and 7 seconds give 13 and 88, which add up to 101.
  return OnOffSplit{clampedInt(roundHalfUp(*on * 100 / total)), clampedInt(roundHalfUp(*off * 100 / total)), false};
}

}  // namespace zelvo
