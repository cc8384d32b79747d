/*
 * Reads the week's programme and the profiles out of comma-separated replies, walking a position
 * from comma to comma and keeping only the pieces that pass their checks.
 */
#include "service/ProgrammeReply.h"

#include <string_view>

#include "core/Format.h"
#include "service/ProgrammeDay.h"

namespace zelvo {

std::optional<WeekProgramme> parseProgramme(const std::string& text) {
  const std::string_view reply = text;
  if (reply.size() < 2 || reply[1] != '#') return std::nullopt;
  WeekProgramme week;
  size_t at = std::min<size_t>(3, reply.size());
  for (Text& day : week) {
    const size_t comma = reply.find(',', at);
    if (comma == std::string::npos) break;
    // A day that fails the check stays absent, but the position still moves on, so the later days
    // keep their weekday.
    if (const std::string_view dayText = reply.substr(at, comma - at); isFullDay(dayText)) day = std::string(dayText);
    at = comma + 1;
  }
  return week;
}

std::optional<std::map<int, std::string>> parseProfiles(const std::string& text) {
  const std::string_view reply = text;
  if (reply.empty() || reply[0] != '#') return std::nullopt;
  std::map<int, std::string> values;
  size_t at = std::min<size_t>(2, reply.size());
  for (int entry = 0; entry < 10; ++entry) {
    const size_t idEnd = reply.find(',', at);
    if (idEnd == std::string::npos) break;
    const size_t valueEnd = reply.find(',', idEnd + 1);
    if (valueEnd == std::string::npos) break;
    const std::optional<double> id = parseNumber(std::string(reply.substr(at, idEnd - at)));
    const std::string value(reply.substr(idEnd + 1, valueEnd - idEnd - 1));
    // The range is checked before the cast, because converting a double that does not fit an int
    // is undefined; 2.5 then fails the comparison with 2. A repeated id keeps its last value.
    if (id && *id >= 0 && *id <= 9 && *id == double(int(*id)) && parseNumber(value)) values[int(*id)] = value;
    at = valueEnd + 1;
  }
  return values;
}

}  // namespace zelvo
