/*
 * Builds and reads week programmes in which each day is a string of 96 quarter-hour slots and each
 * digit is an index into the ten profile texts. defaults() fills weeks and profiles together, so
 * the digits of a type's days only make sense with that type's profile list. valueAt() goes the
 * other way, from code, weekday and slot to a digit, then to a profile text and its number, and
 * ends in the caller's fallback when a step fails.
 */
#include "devices/Programme.h"

#include "devices/Device.h"
#include "text/NumberText.h"

namespace {

// Builds a day from (slot, profile) breakpoints: each profile holds from its
// slot to the next breakpoint.
std::string day(std::initializer_list<std::pair<int, char>> breaks) {
  std::string out(96, '0');
  auto it = breaks.begin();
  while (it != breaks.end()) {
    const auto next = std::next(it);
    const int end = next == breaks.end() ? 96 : next->first;
    // Breakpoints must ascend and stay within 0 to 96, as this write is unchecked; {60, '3'}
    // followed by {86, '0'} puts '3' in slots 60 to 85.
    for (int k = it->first; k < end; ++k) out[k] = it->second;
    it = next;
  }
  return out;
}

}  // namespace

bool Programme::validDay(const std::string& d) {
  if (d.size() != 96) return false;
  for (const char c : d)
    if (c < '0' || c > '9') return false;
  return true;
}

Programme::Week Programme::flatWeek(char profile) {
  Week w;
  w.fill(std::string(96, profile));
  return w;
}

Programme Programme::defaults(const std::string& type) {
  Programme p;
  if (type == kBlinds) {
    // Closed at night, open in the morning, part open in the afternoon.
    const std::string work = day({{0, '0'}, {30, '1'}, {60, '3'}, {86, '0'}});
    // Slot 38 is 09:30, 64 is 16:00 and 90 is 22:30.
    const std::string rest = day({{0, '0'}, {38, '1'}, {64, '3'}, {90, '0'}});
    Week w{work, work, work, work, work, rest, rest};
    p.weeks["C"] = w;
    p.weeks["R"] = w;
    // The day digits index this list: '1' is 100, '3' is 70 and '0' is 0.
    p.profiles = {"0", "100", "20", "70", "50", "30", "40", "60", "80", "90"};
  } else if (type == kThermostat) {
    // Night, comfort at breakfast, eco at work, comfort in the evening.
    const std::string work = day({{0, '2'}, {26, '1'}, {34, '0'}, {68, '1'}, {90, '2'}});
    const std::string rest = day({{0, '2'}, {34, '3'}, {92, '2'}});
    Week w{work, work, work, work, work, rest, rest};
    p.weeks["C"] = w;
    p.weeks["R"] = Week{std::string(96, '3'), std::string(96, '3'), std::string(96, '3'), std::string(96, '3'),
                        std::string(96, '3'), std::string(96, '3'), std::string(96, '3')};
    p.profiles = {"17", "21", "16", "20", "18", "19", "22", "23", "15", "24"};
  } else {
    p.weeks["C"] = flatWeek('0');
    p.weeks["R"] = flatWeek('0');
    p.profiles = {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0"};
  }
  return p;
}

double Programme::valueAt(const std::string& code, int weekday, int slot, double fallback) const {
  const auto it = weeks.find(code);
  // The range tests come before the array access below, which checks nothing itself.
  if (it == weeks.end() || weekday < 0 || weekday > 6 || slot < 0 || slot > 95) return fallback;
  const std::string& d = it->second[weekday];
  if (d.size() != 96) return fallback;
  const int profile = d[slot] - '0';
  if (profile < 0 || profile > 9) return fallback;
  return NumberText::parse(profiles[profile]).value_or(fallback);
}
