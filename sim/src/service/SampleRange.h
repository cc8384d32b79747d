#pragma once
// A range of local-time stamps as the app sends them ("inicio", "fin": 12 or
// 14 digits, day 00 for a month's start) and the recorded samples inside it.
// For statistics and graphs an end at midnight of a picked day
// (YYYYMMDD000000) covers that whole day, so a range of one picked day is
// that day rather than an empty instant; the app lets a person pick the end
// before the start, and such a range is read the other way round.
#include <algorithm>
#include <ctime>
#include <optional>
#include <span>
#include <vector>

#include "devices/Sample.h"
#include "text/Query.h"

struct SampleRange {
  std::time_t from = 0;
  std::time_t to = 0;

  static std::optional<SampleRange> fromQuery(const Query& q, bool wholeDayEnd);
  // The same range ending no later than `now` (nothing is recorded after it),
  // unless it starts later.
  SampleRange until(std::time_t now) const { return {from, from <= now ? std::min(to, now) : to}; }
  // Samples with from <= t <= to; `all` is sorted by time.
  std::span<const Sample> of(const std::vector<Sample>& all) const;
};
