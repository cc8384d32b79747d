/*
 * Resolves a weekly programme to a number in two steps: the day's digit at a slot picks one of ten
 * profiles, and that profile's text is parsed.
 */
#include "devices/Programme.h"

#include "devices/DeviceTypes.h"
#include "text/NumberText.h"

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

Programme Programme::defaults(const std::string& type) { return deviceType(type).programme(); }

double Programme::valueAt(const std::string& code, int weekday, int slot, double fallback) const {
  const auto it = weeks.find(code);
  if (it == weeks.end() || weekday < 0 || weekday > 6 || slot < 0 || slot > 95) return fallback;
  const std::string& d = it->second[weekday];
  if (d.size() != 96) return fallback;
  // A '3' at slot 54 reads profiles[3]; a character that is no digit gives the fallback, as does
  // profile text that does not parse.
  const int profile = d[slot] - '0';
  if (profile < 0 || profile > 9) return fallback;
  return NumberText::parse(profiles[profile]).value_or(fallback);
}
