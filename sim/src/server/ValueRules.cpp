/*
 * Builds the checks that a query value must pass, each as a closure that takes the decoded value
 * and returns either nothing or the end of a sentence saying what is wrong. The date rules share
 * minuteStampProblem and yearMonthProblem, which read fixed positions and so rely on length and
 * digits being tested first. Reasons state the rule and never quote the value.
 */
#include "server/ValueRules.h"

#include <vector>

#include "text/NumberText.h"

namespace {

bool allDigits(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

// Reads `len` characters from `at`; -1 stands for text that does not parse and falls outside the
// ranges tested below. `at` must not lie beyond the end, or substr throws.
int number(const std::string& s, std::size_t at, std::size_t len) {
  return static_cast<int>(NumberText::parseInt(std::string_view(s).substr(at, len)).value_or(-1));
}

// `month` must be 1 to 12, as it indexes the table. 2000 and 2024 are leap years, 1900 and 2023
// are not.
int daysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// Needs at least six digits, YYYYMM. For "202413" the year passes and the month, 13, is refused.
std::optional<std::string> yearMonthProblem(const std::string& s) {
  if (number(s, 0, 4) < 1970) return "must start with a year from 1970";
  const int month = number(s, 4, 2);
  if (month < 1 || month > 12) return "must carry a month from 01 to 12";
  return std::nullopt;
}

bool yesNo(const std::string& v) { return v == "SI" || v == "NO"; }

bool isCalibrationWord(const std::string& w) {
  return w == "cini" || w == "cbaj" || w == "csub" || w == "cfin" || w == "c0";
}

}  // namespace

namespace ValueRules {

WireForm::Rule oneOf(std::initializer_list<const char*> values) {
  // The closure outlives this call, so it holds its own strings instead of the initializer list,
  // whose array is gone by then.
  std::vector<std::string> allowed(values.begin(), values.end());
  return [allowed](const std::string& v) -> std::optional<std::string> {
    for (const std::string& a : allowed)
      if (v == a) return std::nullopt;
    std::string list;
    for (const std::string& a : allowed) list += (list.empty() ? "\"" : ", \"") + a + "\"";
    return "must be one of " + list;
  };
}

WireForm::Rule shortestNumber() {
  return [](const std::string& v) -> std::optional<std::string> {
    if (!NumberText::isShortestPlain(v)) return "must be a number in shortest plain decimal form";
    return std::nullopt;
  };
}

WireForm::Rule pixelSize() {
  return [](const std::string& v) -> std::optional<std::string> {
    if (!NumberText::isShortestPlain(v)) return "must be a number in shortest plain decimal form";
    // No phone has a screen side anywhere near 20000 pixels.
    const double n = NumberText::parse(v).value_or(0);
    if (n <= 0 || n > 20000) return "must be a pixel size above 0 and at most 20000";
    return std::nullopt;
  };
}

WireForm::Rule digits() {
  return [](const std::string& v) -> std::optional<std::string> {
    // At most 18 digits always fit a signed 64-bit integer; a longer run gets the same reason.
    if (!allDigits(v) || v.size() > 18) return "must be digits";
    return std::nullopt;
  };
}

WireForm::Rule daySlots() {
  return [](const std::string& v) -> std::optional<std::string> {
    if (v.size() != 96 || !allDigits(v)) return "must be exactly 96 digits";
    return std::nullopt;
  };
}

std::optional<std::string> minuteStampProblem(const std::string& s) {
  if (s.size() != 12 || !allDigits(s)) return "must be 12 digits YYYYMMDDhhmm";
  // This must come before the day test, because daysIn indexes its table with the month.
  // "202402291230" passes, while "202302291230" fails on the day, 29 being above 28.
  if (auto why = yearMonthProblem(s)) return why;
  const int day = number(s, 6, 2);
  if (day < 1 || day > daysIn(number(s, 0, 4), number(s, 4, 2))) return "must carry a day of its month";
  if (number(s, 8, 2) > 23) return "must carry an hour from 00 to 23";
  if (number(s, 10, 2) > 59) return "must carry a minute from 00 to 59";
  return std::nullopt;
}

WireForm::Rule monthStart() {
  return [](const std::string& v) -> std::optional<std::string> {
    // The length is tested first, so that compare never starts beyond the end, which would throw.
    // "20240500000000" passes: its day and time are all zeros, so only year and month are left to
    // check.
    if (v.size() != 14 || !allDigits(v) || v.compare(6, 8, "00000000") != 0)
      return "must be the month's start, YYYYMM followed by 00000000";
    return yearMonthProblem(v);
  };
}

WireForm::Rule minuteStampWithSeconds() {
  return [](const std::string& v) -> std::optional<std::string> {
    if (v.size() != 14 || v.compare(12, 2, "00") != 0) return "must be YYYYMMDDhhmm followed by 00";
    return minuteStampProblem(v.substr(0, 12));
  };
}

WireForm::Rule rangeStamp() {
  return [](const std::string& v) -> std::optional<std::string> {
    // A 14-character value that does not end in "00" matches neither length branch and gets the
    // general reason below.
    if (v.size() == 14 && v.compare(12, 2, "00") == 0) return minuteStampProblem(v.substr(0, 12));
    if (v.size() == 12) return minuteStampProblem(v);
    return "must be YYYYMMDDhhmm, with or without 00 behind";
  };
}

WireForm::Rule stateTopic() {
  return [](const std::string& v) -> std::optional<std::string> {
    static const std::string kEnd = "/estado";
    // The first "/" must be the one that opens the ending, so "x1/estado" passes and "a/x1/estado"
    // does not. "/estado" alone passes too, its only slash being at position 0.
    if (v.size() < kEnd.size() || v.compare(v.size() - kEnd.size(), kEnd.size(), kEnd) != 0 ||
        v.find('/') != v.size() - kEnd.size())
      return "must be a device id followed by \"/estado\"";
    return std::nullopt;
  };
}

// A value without a comma can only be a calibration word, so a bare "A" is refused while "A," is
// read as a record. Records are split into fields and checked by position, and the first broken
// field gives the reason.
WireForm::Rule publishRecord() {
  return [](const std::string& v) -> std::optional<std::string> {
    if (v.find(',') == std::string::npos) {
      if (isCalibrationWord(v)) return std::nullopt;
      return "must be a calibration word or a record of comma-separated fields";
    }
    std::vector<std::string> f;
    std::size_t start = 0;
    // Empty fields are kept, also after a closing comma: "A,3," gives "A", "3" and "".
    while (true) {
      const auto comma = v.find(',', start);
      f.push_back(v.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    if (f.size() > 16) return "must hold at most 16 fields";
    // Padding comes after the size test, so a short record reads as one whose remaining fields are
    // empty, and every position up to 16 can be indexed.
    f.resize(16);
    // Positions count from 1, as in the reasons given back.
    auto at = [&f](int pos) -> const std::string& { return f[static_cast<std::size_t>(pos - 1)]; };
    auto field = [](int pos, const char* what) {
      return "must carry " + std::string(what) + " in field " + std::to_string(pos);
    };
    if (at(1) == "A") {
      // Field 2 is taken as it is; "A,3" passes because fields 3 to 16 are padding.
      for (int pos = 3; pos <= 16; ++pos)
        if (!at(pos).empty()) return "must leave every field after the zone empty in an activation record";
      return std::nullopt;
    }
    // From here on field 1 must be empty, and an empty field passes each later test: ",SI,21.5" is
    // accepted, ",SI,21.50" fails on field 3.
    if (!at(1).empty()) return field(1, "nothing but \"A\"");
    if (!at(2).empty() && at(2) != "SI" && at(2) != "NO" && at(2) != "OF") return field(2, "\"SI\", \"NO\" or \"OF\"");
    for (const int pos : {3, 4, 5, 8, 9, 10, 11, 12, 13})
      if (!at(pos).empty() && !NumberText::isShortestPlain(at(pos)))
        return field(pos, "a number in shortest plain decimal form");
    for (const int pos : {6, 15})
      if (!at(pos).empty() && !yesNo(at(pos))) return field(pos, "\"SI\" or \"NO\"");
    if (!at(14).empty() && at(14) != "C" && at(14) != "R") return field(14, "\"C\" or \"R\"");
    for (const int pos : {7, 16})
      if (!at(pos).empty()) return field(pos, "nothing");
    return std::nullopt;
  };
}

}  // namespace ValueRules
