#pragma once
// The `ventana` names, each written once. A screen names itself with one of them
// when it is built; the composition root maps each to its screen.
#include <string_view>

namespace zelvo::ventana {

inline constexpr std::string_view principal = "principal";  // thermostat
inline constexpr std::string_view persi = "persi";          // blinds controller
inline constexpr std::string_view medidor = "medidor";      // meter
inline constexpr std::string_view addzelvo = "addzelvo";    // link-device screens
inline constexpr std::string_view ajustes = "ajustes";      // settings
inline constexpr std::string_view zelvo = "zelvo";          // programming
inline constexpr std::string_view usuarios = "usuarios";    // homes and accounts
inline constexpr std::string_view estadisticas = "estadisticas";

// Every name, in the order the screens are torn down at start.
inline constexpr std::string_view all[] = {persi, principal, addzelvo, ajustes, zelvo, usuarios, estadisticas, medidor};

}  // namespace zelvo::ventana
