#pragma once
// The meter's consumption calls as pure pieces: the period sent (`inicio`, day 00
// of the month at 00:00:00; `fin`, now with seconds 00) and the reply, "#"
// followed by a number.
#include <optional>
#include <string>

#include "runtime/WallClock.h"

namespace zelvo {

struct ConsumptionPeriod {
  std::string inicio;  // YYYYMM + "00000000"
  std::string fin;     // YYYYMMDDhhmm + "00"
};

ConsumptionPeriod consumptionPeriod(const rt::LocalTime& now);

// The number after the "#"; absent for any other reply.
std::optional<double> parseConsumption(const std::string& reply);

}  // namespace zelvo
