#pragma once
// The editors' rules without drawing: the four time fields of a period with their
// wrap-around, the period a day-view bar opens with, whether a period can be sent,
// the profile selection arrows and the four value buttons of each device kind.
#include <string>

#include "core/Datos.h"
#include "core/DeviceTable.h"

namespace zelvo {

// Start 0-23 : 00/15/30/45, end 0-24 : 00/15/30/45 (24 only with 00), profile 0-9.
struct Periodo {
  int horaInicio = 0;
  int minInicio = 0;
  int horaFin = 0;
  int minFin = 0;
  int perfil = 0;
  bool operator==(const Periodo&) const = default;
};

enum class CampoHorario { HoraInicio, MinInicio, HoraFin, MinFin };

void subirCampo(Periodo& p, CampoHorario campo);
void bajarCampo(Periodo& p, CampoHorario campo);

// 9 wraps to 0 going up, 0 to 9 going down.
int perfilSiguiente(int perfil);
int perfilAnterior(int perfil);

// The period of a bar over characters `first` to `last` (from 1): a bar ending on
// character 96 ends at 24:00.
Periodo periodoDeTramo(int first, int last, int perfil);

// The start lies before the end.
bool periodoValido(const Periodo& p);

// Which step rules the profile editor follows.

// By "ult_ventana" ("principal", "persi"); for any other screen shown last, by the
// selected device's type ("PERSI" blinds, anything else a thermostat).
TipoPerfil tipoPerfil(const Text& ultVentana, const Text& tipoDispositivo);

enum class BotonValor { MenosMin, Menos, Mas, MasMin };

// The value after one press, clamped by the device kind; floating-point noise of
// repeated tenths is rounded away (six decimals kept).
double pasoValor(TipoPerfil tipo, BotonValor boton, double valor);

// "08" for hours, ":15" for minutes.
std::string textoHora(int hour);
std::string textoMinutos(int minutes);

}  // namespace zelvo
