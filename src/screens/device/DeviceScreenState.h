#pragma once
// What the thermostat, blinds and meter screens share: the group `todo` that holds
// their objects, their timers (which the bottom bar's clean-up and the status
// replies also cancel) and the screen-wide counters.
#include <cstdint>
#include <string>

#include "runtime/Scene.h"
#include "runtime/Timers.h"

namespace zelvo {

struct DeviceScreenState {
  rt::Obj todo;
  rt::Obj color_base_fondo;                // full-canvas background in `todo`; the bar attaches the swipe to it
  rt::Timer reloj_repeticion;              // steady poll, every 6500 ms
  rt::Timer primera_vez_reloj_repeticion;  // first-load poll, 275 or 200 ms
  rt::Timer enviar_datos_tempsel_timer;    // one-shot send of the pending target
  rt::Timer pintar_temp_timer;             // pending-target pulse
  rt::Timer pintar_modo_timer;             // pending-mode pulse
  rt::Timer esperando_respuesta_z;         // answer wait of a confirmation
  rt::Timer loadingLineTimer;              // keeps the loading line true until data shows
  rt::Timer retryTimer;                    // slow asking once polling has stopped
  float mostrar_tempsel = 1;               // pulse alpha
  int num_conexion_datos = 0;              // ticks without data
  int mensaje_mostrado = 0;                // server messages asked since the build
  int mov_izquierda = -1;                  // device row swiped open, -1 none
  int pendingPolls = 0;                    // steady polls since the pending change was made
  std::string reportWhenSent;              // the device's `fecha` when the pending change went out
  int64_t retryMs = 0;                     // wait before the next slow ask; 0 while polling runs
  bool retrySent = false;                  // a slow ask has gone out since polling stopped
  uint64_t noConnectionSerial = 0;         // serial of the last no-connection notice
  bool serviceUnreachable = false;         // the last status request failed in transport
  uint64_t stopQuestion = 0;               // serial of the question raised when polling stopped
  bool awaitingNewDevice = false;          // no data yet, and a device registered just now may still join
};

}  // namespace zelvo
