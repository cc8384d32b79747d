#pragma once
// Local-time texts of the service: the digit stamps the app sends
// (YYYYMMDDhhmm, optionally followed by seconds) and the texts the devices
// report. Day 00, which the month-start stamp carries, means the first day.
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace LocalTime {

std::tm parts(std::time_t t);
// "20261223 14:05:09": date digits, then from the ninth character the time.
std::string reportText(std::time_t t);
// "202612231405"
std::string minuteStamp(std::time_t t);
// "23/12 14:05"
std::string shortText(std::time_t t);
// "23/12/2026 14:05"
std::string longText(std::time_t t);
// "14:05"
std::string hourMinute(std::time_t t);
// Reads 8, 12 or 14 digits (YYYYMMDD[hhmm[ss]]) as local time.
std::optional<std::time_t> parseStamp(std::string_view digits);
// True for a 14-digit stamp whose time part is 000000 (a whole-day pick).
bool isMidnightStamp(std::string_view digits);
// Monday = 0 ... Sunday = 6, and the quarter-hour slot 0..95.
int weekdayFromMonday(std::time_t t);
int quarterSlot(std::time_t t);
double hourOfDay(std::time_t t);

}  // namespace LocalTime
