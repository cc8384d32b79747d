#pragma once
// The weekly programme calls: the fetch (the programme read and the profile read,
// sent together, each good reply replacing its own table whole in the order the
// replies land), and the four changes (a period into one day, one profile value,
// a day copied onto another, the whole programme cleared), each telling its
// outcome as a notice; a good period or profile change is followed by the record
// ",NO,,,,,," to the device. The app's copy of the programme is never edited: only
// a later fetch replaces it. The caller redraws what it shows.
#include <functional>
#include <optional>
#include <string>

#include "core/Datos.h"

namespace zelvo {

struct Core;
class Notices;
class Commands;

class Programmes {
 public:
  Programmes(Core& core, Notices& notices, Commands& commands);

  // The heating/cooling code the programme calls send as `modo`: `calref` for a
  // thermostat, "C" (the service's default programme) for a blinds controller.
  static Text codigoProgramacion(const Datos& d);

  // Nothing unless the account, the device, `ndia` (1-7) and the code are known.
  // `alRecibirProgramacion` runs after each good programme reply is stored. A
  // read still open is not sent again: at most one programme read and one
  // profile read are open at a time, whoever asks (a retry against a service
  // that hangs would otherwise pile them up); the latest caller's
  // `alRecibirProgramacion` is the one that runs.
  void obtener_programacion_y_rangos_temp(std::optional<int> ndia, std::function<void()> alRecibirProgramacion = {});
  // Day `dia` 1-7 (Monday first); sends `dia` - 1.
  void enviar_datos_programacion15_server(int horaInicio, int horaFin, int minInicio, int minFin, int perfil, int dia);
  void cambiar_perfil_temperatura_programacion15(int idperfil, double valor);
  void copiarprogramaciondias(int origen, int destino);
  void limpiarprogramacioncompleta();

 private:
  Core& core_;
  Notices& notices_;
  Commands& commands_;
  std::function<void()> alRecibirProgramacion_;
  bool leyendoPrograma_ = false;
  bool leyendoPerfiles_ = false;
};

}  // namespace zelvo
