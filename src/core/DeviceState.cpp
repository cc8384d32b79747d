#include "core/DeviceState.h"

#include "core/Debounce.h"
#include "core/Modes.h"
#include "core/Selections.h"

namespace zelvo {

bool beginTargetChange(Datos& d, Globals& g, double target, TargetMode mode) {
  if (mode == TargetMode::Manual) d.nuevo_modo = std::string(modo::manual);
  d.nuevo_tempsel = target;
  g.cambiando_temp = 1;
  const bool idle = d.cargando == 0;
  d.cargando = 1;
  return idle;
}

ModeChangeStart beginModeChange(Datos& d, Globals& g, const std::string& mode) {
  ModeChangeStart start;
  d.nuevo_modo = mode;
  start.targetDropped = g.cambiando_temp == 1;
  if (start.targetDropped) {
    g.cambiando_temp = 0;
    d.cargando = 0;
  }
  start.pulseIdle = d.cargando_modo == 0;
  d.cargando_modo = 1;
  d.nuevo_tempsel = d.tempsel.value_or(0);
  return start;
}

void clearPendingChange(Datos& d) {
  d.nuevo_modo.reset();
  d.nuevo_tempsel = d.tempsel.value_or(0);
}

PendingConfirmation confirmPendingChanges(Datos& d, Globals& g) {
  PendingConfirmation c;
  if (!d.nuevo_modo) d.nuevo_modo = d.modo;
  g.cambiando_modo = d.nuevo_modo == d.modo ? 0 : 1;
  // The target ends only when the mode agrees too: 21.5 wanted and reported still waits while OFF
  // is wanted and MANUAL reported.
  if (d.tempsel && d.nuevo_tempsel == *d.tempsel && g.cambiando_modo == 0) {
    g.cambiando_temp = 0;
    d.cargando = 0;
    d.nuevo_tempsel = 0;
    c.target = true;
  }
  if (d.nuevo_modo == d.modo) {
    c.modeChangeEnded = d.cargando_modo != 0;
    d.cargando_modo = 0;
    c.mode = true;
  }
  return c;
}

PendingAnswer pendingAnswer(const Datos& d, const Globals& g, const std::string& reportWhenSent) {
  if (!d.fecha || *d.fecha == reportWhenSent) return PendingAnswer::Silence;
  const bool modeWaits = d.cargando_modo == 1 || g.cambiando_temp == 1;
  if (modeWaits && d.nuevo_modo && d.modo && *d.nuevo_modo != *d.modo) return PendingAnswer::OtherMode;
  if (g.cambiando_temp == 1 && d.tempsel && *d.tempsel != d.nuevo_tempsel) return PendingAnswer::OtherTarget;
  return PendingAnswer::Silence;
}

void enterDeviceScreen(Datos& d, Globals& g) {
  d.idzelvo.reset();
  forgetSettingsTab(d);
  g.cambiando_temp = 0;
  g.cambiando_modo = 0;
}

void leaveDeviceScreen(Datos& d, Globals& g) {
  d.cargando = 0;
  d.cargando_modo = 0;
  forgetTouches(g);
}

bool takeZoneChange(Datos& d) {
  // An absent zone leaves `prezona` as it was, so the same zone coming back is no change.
  if (!d.zona || *d.zona == d.prezona) return false;
  d.prezona = *d.zona;
  return true;
}

}  // namespace zelvo
