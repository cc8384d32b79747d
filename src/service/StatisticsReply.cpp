#include "service/StatisticsReply.h"

namespace zelvo {

std::optional<StatisticsFields> parseStatistics(const std::string& reply) {
  if (reply.empty() || reply[0] != '#') return std::nullopt;
  StatisticsFields out;
  size_t comma = reply.find(',');
  // A reply without any "," leaves nothing after the ignored piece.
  std::string rest = comma == std::string::npos ? std::string() : reply.substr(comma + 1);
  for (std::string& field : out) {
    comma = rest.find(',');
    if (comma == std::string::npos) {
      field = rest;  // carried into every later field
      continue;
    }
    field = rest.substr(0, comma);
    rest.erase(0, comma + 1);
  }
  return out;
}

}  // namespace zelvo
