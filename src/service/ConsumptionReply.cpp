/*
 * Formats the query period as 14-digit texts and reads the number from a reply.
 */
#include "service/ConsumptionReply.h"

#include <cstdio>

#include "core/Format.h"

namespace zelvo {

ConsumptionPeriod consumptionPeriod(const rt::LocalTime& t) {
  char inicio[64], fin[96];
  // For 5 March 2024 at 14:07, `inicio` is "20240300000000" and `fin` is "20240305140700".
  std::snprintf(inicio, sizeof inicio, "%04d%02d00000000", t.year, t.month);
  std::snprintf(fin, sizeof fin, "%04d%02d%02d%02d%02d00", t.year, t.month, t.day, t.hour, t.minute);
  return {inicio, fin};
}

std::optional<double> parseConsumption(const std::string& reply) {
  if (reply.empty() || reply[0] != '#') return std::nullopt;
  return parseNumber(reply.substr(1));
}

}  // namespace zelvo
