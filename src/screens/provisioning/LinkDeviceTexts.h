#pragma once
// The notices and fixed texts of the link-device screens and of the linking
// outcome, each written once.
#include <array>
#include <string>

#include "core/Notices.h"

namespace zelvo::linking {

// The instructions for joining "ZELVO" by hand (phones without a Wi-Fi manager).
inline const std::array<std::string, 3> kInstructions = {
    "Para Iniciar y enlazar el dispositivo por primera vez,  ",
    " debemos conectar a la red wifi ZELVO y posteriormente ",
    " introducir los datos de la red wifi de casa. ",
};
inline const std::array<std::string, 2> kWifiOff = {
    " Por favor active la Red Wifi en su telefono ,  ",
    " antes de intentar activar el dispositivo  ",
};
inline const std::array<std::string, 2> kNoConnection = {
    " No es posible la conexion con el Dispositivo",
    " o no hay redes Wifi disponibles",
};

// The longest home-network password and name the device takes, in bytes.
inline constexpr size_t kMaxPasswordBytes = 25;
inline constexpr size_t kMaxSsidBytes = 25;
inline constexpr size_t kMaxZoneBytes = 12;

NoticeDesc dataIncomplete();
NoticeDesc passwordTooLong();
NoticeDesc networkTooLong();
NoticeDesc invalidIp();
NoticeDesc dataNotReceived();
NoticeDesc firstUseLink();
NoticeDesc newLink();
NoticeDesc deviceRegistered();

}  // namespace zelvo::linking
