/*
 * Turns a device-types reply into its codes, refusing one without the leading "#".
 */
#include "service/DeviceTypes.h"

#include "core/Format.h"

namespace zelvo {

std::optional<std::vector<std::string>> parseDeviceTypes(const std::string& reply) {
  if (reply.empty() || reply[0] != '#') return std::nullopt;
  return splitFields(reply.substr(1));
}

}  // namespace zelvo
