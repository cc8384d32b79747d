#pragma once
// The weekly programme calls: the fetch (the programme read and the profile read,
// sent together, each good reply replacing its own table whole in the order the
// replies land), and the four changes (a period into one day, one profile value,
// a day copied onto another, the whole programme cleared), each telling its
// outcome as a notice; a good period or profile change is followed by the record
// ",NO,,,,,," to the device. Each change is a write (WriteCall): one of each kind
// open at a time, told as waiting while it is, its late success a success. The
// app's copy of the programme is never edited: only a later fetch replaces it.
// The caller redraws what it shows.
#include <functional>
#include <optional>
#include <string>

#include "core/Datos.h"
#include "service/CallGate.h"
#include "service/WriteCall.h"

namespace zelvo {

struct Core;
class Notices;
class Commands;

class Programmes {
 public:
  Programmes(Core& core, Notices& notices, Commands& commands);

  // The heating/cooling code the programme calls send as `modo`: `calref` for a
  // thermostat, "C" (the service's default programme) for a blinds controller.
  static Text programmeCode(const Datos& d);

  // Nothing unless the account, the device, `ndia` (1-7) and the code are known.
  // `onProgramme` runs after each good programme reply is stored. A
  // read still open is not sent again: at most one programme read and one
  // profile read are open at a time, whoever asks (a retry against a service
  // that hangs would otherwise pile them up); the latest caller's
  // `onProgramme` is the one that runs.
  void obtener_programacion_y_rangos_temp(std::optional<int> ndia, std::function<void()> onProgramme = {});
  // Day `dia` 1-7 (Monday first); sends `dia` - 1. Nothing for a day not received.
  void enviar_datos_programacion15_server(int startHour, int endHour, int startMinute, int endMinute, int profile,
                                          int dia);
  void cambiar_perfil_temperatura_programacion15(int idperfil, double value);
  void copiarprogramaciondias(int fromDay, int toDay);
  void limpiarprogramacioncompleta();

 private:
  Core& core_;
  Notices& notices_;
  Commands& commands_;
  std::function<void()> onProgramme_;
  CallGate programmeRead_;
  CallGate profilesRead_;
  WriteCall day_, profile_, copy_, clear_;
};

}  // namespace zelvo
