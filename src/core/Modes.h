#pragma once
// The operating modes a device reports in its status and is sent in a command.
#include <string_view>

namespace zelvo::modo {

inline constexpr std::string_view manual = "MANUAL";
inline constexpr std::string_view automatic = "ZELVO";  // follows the programme
inline constexpr std::string_view off = "OFF";
inline constexpr std::string_view semi = "SEMI";  // a blinds controller's semi-automatic mode

}  // namespace zelvo::modo
