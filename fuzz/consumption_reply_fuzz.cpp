// The consumption reply: never crashes; a number only after a leading "#", and a
// finite one.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "service/ConsumptionReply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string reply(reinterpret_cast<const char*>(data), size);
  std::optional<double> v = zelvo::parseConsumption(reply);
  if (!v) return 0;
  FUZZ_CHECK(reply[0] == '#');
  FUZZ_CHECK(std::isfinite(*v));
  return 0;
}
