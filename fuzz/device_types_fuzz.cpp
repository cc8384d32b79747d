// The device-types reply: never crashes; one code per "," after the "#", and the
// codes put back together are the reply up to its last ",".
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "service/DeviceTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string reply(reinterpret_cast<const char*>(data), size);
  auto codes = zelvo::parseDeviceTypes(reply);
  FUZZ_CHECK(codes.has_value() == (!reply.empty() && reply[0] == '#'));
  if (!codes) return 0;
  FUZZ_CHECK(codes->size() == size_t(std::count(reply.begin() + 1, reply.end(), ',')));
  std::string joined = "#";
  for (auto& c : *codes) joined += c + ",";
  FUZZ_CHECK(reply.compare(0, joined.size(), joined) == 0);
  return 0;
}
