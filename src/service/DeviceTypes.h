#pragma once
// The device-types reply: "#" then one type code per piece up to the next ",";
// what follows the last "," is not a code.
#include <optional>
#include <string>
#include <vector>

namespace zelvo {

// The codes in reply order; absent when the reply does not begin with "#".
std::optional<std::vector<std::string>> parseDeviceTypes(const std::string& reply);

}  // namespace zelvo
