/*
 * Turns clock times into quarter-hour slots, writes a period into a copy of a day, and splits a
 * day into runs of equal characters.
 */
#include "service/ProgrammeDay.h"

#include <algorithm>

namespace zelvo {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

int slotIndex(int hour, int minutes) { return hour * 4 + minutes / 15; }

bool isFullDay(std::string_view day) {
  return day.size() == size_t(kSlotsPerDay) && std::all_of(day.begin(), day.end(), isDigit);
}

std::optional<std::string> dayWithPeriod(const Text& current, int s, int e, int profile) {
  if (!current || !isFullDay(*current)) return std::nullopt;
  std::string out = *current;
  const char digit = char('0' + std::clamp(profile, 0, 9));
  // Slots 28 to 30 (07:00 to 07:30) write characters 29 and 30; the bounds are cut to the day.
  for (int k = std::max(s, 0) + 1; k <= std::min(e, kSlotsPerDay); ++k) out[size_t(k - 1)] = digit;
  return out;
}

std::vector<Segment> segmentsOfDay(const std::string& day) {
  std::vector<Segment> out;
  const int n = std::min(int(day.size()), kSlotsPerDay);
  for (int k = 1; k <= n; ++k) {
    const char c = day[size_t(k - 1)];
    // `last` counts from 1, hence the - 1: "0011" gives runs 1 to 2 and 3 to 4.
    if (!out.empty() && day[size_t(out.back().last - 1)] == c) {
      out.back().last = k;
      continue;
    }
    out.push_back(Segment{k, k, isDigit(c) ? std::optional<int>(c - '0') : std::nullopt});
  }
  return out;
}

}  // namespace zelvo
