#pragma once
// The weekly programmes of one device (seven 96-digit day strings, Monday
// first, per heating/cooling code "C" and "R") and its ten profile values.
#include <array>
#include <map>
#include <string>

struct Programme {
  using Week = std::array<std::string, 7>;
  std::map<std::string, Week> weeks;  // by code: "C", "R"
  std::array<std::string, 10> profiles;

  static bool validCode(const std::string& code) { return code == "C" || code == "R"; }
  static bool validDay(const std::string& day);
  static Week flatWeek(char profile);
  // The programme a new device of the type starts with.
  static Programme defaults(const std::string& type);

  // Profile value in force at the given local time for the code, if any.
  double valueAt(const std::string& code, int weekday, int slot, double fallback) const;
};
