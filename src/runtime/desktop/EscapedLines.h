#pragma once
// The text format of the preference and credential files: one record a line,
// fields separated by tabs, with backslash, tab, newline and carriage return
// escaped inside a field, so any UTF-8 value round-trips.
#include <string>
#include <vector>

namespace rt {

std::string encodeLine(const std::vector<std::string>& fields);
std::vector<std::string> decodeLine(const std::string& line);
// Every line of `text` decoded; blank lines are skipped.
std::vector<std::vector<std::string>> decodeLines(const std::string& text);

}  // namespace rt
