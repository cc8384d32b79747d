/*
 * Reads both programme replies by walking from comma to comma. Each walk stops at the first
 * missing comma and keeps what it has read so far.
 */
#include "service/ProgrammeReply.h"

#include <string_view>

#include "core/Format.h"

namespace zelvo {

std::optional<WeekProgramme> parseProgramme(const std::string& text) {
  const std::string_view reply = text;
  if (reply.size() < 2 || reply[1] != '#') return std::nullopt;
  WeekProgramme week;
  // A two-character reply starts at its own end, finds no comma and yields seven absent days.
  size_t at = std::min<size_t>(3, reply.size());
  for (Text& day : week) {
    const size_t comma = reply.find(',', at);
    if (comma == std::string::npos) break;
    day = std::string(reply.substr(at, comma - at));
    at = comma + 1;
  }
  return week;
}

std::optional<std::map<int, std::string>> parseProfiles(const std::string& text) {
  const std::string_view reply = text;
  if (reply.empty() || reply[0] != '#') return std::nullopt;
  std::map<int, std::string> values;
  for (int id = 0; id < 10; ++id) values.try_emplace(id, "0");
  size_t at = std::min<size_t>(2, reply.size());
  for (int entry = 0; entry < 10; ++entry) {
    const size_t idEnd = reply.find(',', at);
    if (idEnd == std::string::npos) break;
    const size_t valueEnd = reply.find(',', idEnd + 1);
    if (valueEnd == std::string::npos) break;
    const std::optional<double> id = parseNumber(std::string(reply.substr(at, idEnd - at)));
    // The range is tested before the cast, since converting a number too large for an int is
    // undefined. An id of 2.5 fails the last test, and a repeated id keeps its later value.
    if (id && *id >= 0 && *id <= 9 && *id == double(int(*id)))
      values[int(*id)] = std::string(reply.substr(idEnd + 1, valueEnd - idEnd - 1));
    at = valueEnd + 1;
  }
  return values;
}

}  // namespace zelvo
