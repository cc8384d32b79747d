#pragma once
// The notices and fixed texts of the link-device screens and of the linking
// outcome, each written once.
#include <array>
#include <string>

#include "core/Notices.h"

namespace zelvo::enlace {

// The instructions for joining "ZELVO" by hand (phones without a Wi-Fi manager).
inline const std::array<std::string, 3> kInstrucciones = {
    "Para Iniciar y enlazar el dispositivo por primera vez,  ",
    " debemos conectar a la red wifi ZELVO y posteriormente ",
    " introducir los datos de la red wifi de casa. ",
};
inline const std::array<std::string, 2> kWifiApagada = {
    " Por favor active la Red Wifi en su telefono ,  ",
    " antes de intentar activar el dispositivo  ",
};
inline const std::array<std::string, 2> kSinConexion = {
    " No es posible la conexion con el Dispositivo",
    " o no hay redes Wifi disponibles",
};

// The longest home-network password and name the device takes, in bytes.
inline constexpr size_t kMaxPasswordBytes = 25;
inline constexpr size_t kMaxSsidBytes = 25;
inline constexpr size_t kMaxZonaBytes = 12;

NoticeDesc datosIncompletos();
NoticeDesc contrasenaLarga();
NoticeDesc redLarga();
NoticeDesc ipNoValida();
NoticeDesc datosNoRecibidos();
NoticeDesc enlacePrimerUso();
NoticeDesc enlaceNuevo();
NoticeDesc dispositivoRegistrado();

}  // namespace zelvo::enlace
