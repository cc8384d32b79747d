/*
 * Holds a target or mode change between the touch and the device's confirmation. A step updates
 * nuevo_tempsel, pulses it on the view and sends it after a quiet second; a mode press sends at
 * once and drops a target not yet sent. The timers live in app_.device and the flags in datos and
 * g, so code outside this class can see and end a change. Both pulses share one opacity,
 * mostrar_tempsel.
 */
#include "screens/PendingChange.h"

#include <algorithm>

#include "app/App.h"
#include "screens/DeviceFormat.h"
#include "screens/DeviceScreenState.h"
#include "shell/Widgets.h"
#include "service/Commands.h"
#include "service/Cloud.h"
#include "shell/Notices.h"

namespace zelvo {

namespace {

constexpr int64_t kSendDelayMs = 1000;
constexpr int64_t kPulseMs = 100;

}  // namespace

PendingChange::PendingChange(App& app, PendingView& view, StepRule rule) : app_(app), view_(view), rule_(rule) {}

void PendingChange::pasoPulsado(double step, const rt::TouchEvent& e) {
  if (!aceptarToque(app_, e)) return;
  const Text& modo = app_.datos.modo;
  if (modo == "MANUAL") {
    aplicar(step);
  } else if (modo == "ZELVO") {
    // In the programmed mode a step needs the user's consent first; the step is captured and
    // applied after the answer "SI", and any other answer leaves mode and target as they were.
    const NoticeSpec q = questionNotice(
        "Cambiar de Modo", {" El modo seleccionado es ", " Programacion", "¿Quiere cambiar a modo Manual?", "", ""});
    app_.device->esperando_respuesta_z = app_.notices->preguntar(q, [this, step](const std::string& answer) {
      app_.datos.aviso_mostrado = "NO";
      app_.device->esperando_respuesta_z.cancel();
      if (answer != "SI") return;
      // The target record carries the manual flag: the mode itself is not sent.
      app_.datos.nuevo_modo = "MANUAL";
      aplicar(step);
    });
  }
  // "OFF" or no mode: the press does nothing.
}

void PendingChange::aplicar(double step) {
  Datos& d = app_.datos;
  DeviceScreenState& dev = *app_.device;
  const bool pending = app_.g.cambiando_temp == 1 && d.nuevo_tempsel != 0;
  // Without a waiting or reported target there is no base to step from; this also guards the
  // dereference below.
  if (!pending && !d.tempsel) return;
  // Presses add up: from a reported 40, +10 gives 50 and a following +25 gives 75, although the
  // device still reports 40.
  const double base = pending ? d.nuevo_tempsel : *d.tempsel;
  d.nuevo_tempsel = aplicarPaso(base, step, rule_.decimals, rule_.lo, rule_.hi);

  app_.g.cambiando_temp = 1;
  view_.redibujarObjetivo();
  // A pulse already running is kept, since restarting it on quick presses would hold back the
  // fade.
  if (d.cargando == 0 || !dev.pintar_temp_timer.active()) {
    dev.pintar_temp_timer = app_.rt.timers.every(kPulseMs, [this] { pulsoObjetivo(); });
    d.cargando = 1;
  }
  // Restarted by every press, so presses within a second send one value, the last.
  dev.enviar_datos_tempsel_timer = app_.rt.timers.after(kSendDelayMs, [this] {
    app_.commands->enviamos_tempsel_mqtt(app_.datos.nuevo_tempsel);
  });
}

void PendingChange::modoPulsado(const std::string& mode, const rt::TouchEvent& e) {
  Datos& d = app_.datos;
  DeviceScreenState& dev = *app_.device;
  if (d.modo == mode) return;
  if (!aceptarToque(app_, e)) return;
  d.nuevo_modo = mode;
  app_.commands->enviamos_modo_mqtt(mode);

  const bool targetPending = app_.g.cambiando_temp == 1;
  if (targetPending) {
    // The unsent target is dropped: without this cancel it would still go out after the mode.
    dev.enviar_datos_tempsel_timer.cancel();
    dev.pintar_temp_timer.cancel();
    app_.g.cambiando_temp = 0;
    d.cargando = 0;
  }
  view_.apagarModos();
  // A running timer can serve a second mode press, because pulsoModo reads nuevo_modo afresh on
  // each pulse.
  if (d.cargando_modo == 0 || !dev.pintar_modo_timer.active()) {
    d.cargando_modo = 1;
    dev.pintar_modo_timer = app_.rt.timers.every(kPulseMs, [this] { pulsoModo(); });
  }
  // Once the mode is confirmed, the reported target then confirms the target too.
  d.nuevo_tempsel = d.tempsel.value_or(0);
  if (targetPending) view_.redibujarObjetivo();
  // Lights the new button now instead of after the first 100 ms.
  pulsoModo();
}

// Repeated subtraction of 0.1 can end slightly below zero, which is no valid opacity.
float PendingChange::alfa() const { return std::clamp(app_.device->mostrar_tempsel, 0.0f, 1.0f); }

void PendingChange::pulsoObjetivo() {
  view_.redibujarObjetivo();
  pasoAlfa();
}

// The opacity moves on even when nothing is lit, as when the mode is already confirmed or another
// screen is showing.
void PendingChange::pulsoModo() {
  pasoAlfa();
  const Datos& d = app_.datos;
  if (d.nuevo_modo && d.nuevo_modo != d.modo && app_.g.ventana == view_.ventanaPropia())
    view_.iluminarModo(*d.nuevo_modo, alfa());
}

void PendingChange::pasoAlfa() {
  // Fades out over about a second, then comes back.
  float& a = app_.device->mostrar_tempsel;
  a = a > 0 ? a - 0.1f : 0.8f;
}

}  // namespace zelvo
