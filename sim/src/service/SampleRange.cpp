/*
 * Turns two query stamps into an ordered time range and cuts the matching stretch out of
 * time-sorted samples by binary search.
 */
#include "service/SampleRange.h"

#include <algorithm>

#include "text/LocalTime.h"

std::optional<SampleRange> SampleRange::fromQuery(const Query& q, bool wholeDayEnd) {
  std::string inicio = q.value("inicio");
  std::string fin = q.value("fin");
  auto from = LocalTime::parseStamp(inicio);
  auto to = LocalTime::parseStamp(fin);
  if (!from || !to) return std::nullopt;
  if (*to < *from) {
    // The texts swap along with the times, so the midnight test below looks at the later end.
    std::swap(from, to);
    std::swap(inicio, fin);
  }
  if (wholeDayEnd && LocalTime::isMidnightStamp(fin)) {
    std::tm p = LocalTime::parts(*to);
    // mktime carries a day past the month's end into the next month, and tm_isdst = -1 makes it
    // work out summer time afresh; 20240310000000 becomes 23:59:59 of that day.
    p.tm_mday += 1;
    p.tm_isdst = -1;
    to = std::mktime(&p) - 1;
  }
  if (*to < *from) return std::nullopt;
  return SampleRange{*from, *to};
}

std::span<const Sample> SampleRange::of(const std::vector<Sample>& all) const {
  const auto lo =
      std::lower_bound(all.begin(), all.end(), from, [](const Sample& s, std::time_t t) { return s.t < t; });
  const auto hi = std::upper_bound(lo, all.end(), to, [](std::time_t t, const Sample& s) { return t < s.t; });
  return {lo, hi};
}
