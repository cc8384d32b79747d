#pragma once
// The statistics summary reply: "#" and a first piece up to the first "," (both
// ignored), then sixteen fields, each running to the next ","; once no "," is left
// the remaining text stands for that field and every later one.
#include <array>
#include <optional>
#include <string>

namespace zelvo {

using StatisticsFields = std::array<std::string, 16>;  // fields 1 to 16 at 0 to 15

// Absent unless the reply begins with "#".
std::optional<StatisticsFields> parseStatistics(const std::string& reply);

}  // namespace zelvo
