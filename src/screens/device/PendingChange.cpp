#include "screens/device/PendingChange.h"

#include <algorithm>

#include "core/DeviceState.h"
#include "core/Modes.h"
#include "core/Notices.h"
#include "core/SharedState.h"
#include "screens/device/DeviceFormat.h"
#include "screens/device/DeviceScreenState.h"
#include "service/Cloud.h"
#include "service/Commands.h"
#include "shell/Context.h"
#include "shell/Widgets.h"

namespace zelvo {

namespace {

constexpr int64_t kSendDelayMs = 1000;
constexpr int64_t kPulseMs = 100;

}  // namespace

PendingChange::PendingChange(Context& ctx, DeviceScreenState& dev, PendingView& view, StepRule rule)
    : ctx_(ctx), dev_(dev), view_(view), rule_(rule) {}

void PendingChange::stepPressed(double step, const rt::TouchEvent& e) {
  if (!ctx_.state.acceptTouch(e)) return;
  const Text& modo = ctx_.datos.modo;
  if (modo == modo::manual) {
    apply(step);
  } else if (modo == modo::automatic) {
    const NoticeDesc q = questionNotice(
        "Cambiar de Modo", {" El modo seleccionado es ", " Programacion", "¿Quiere cambiar a modo Manual?", "", ""});
    dev_.esperando_respuesta_z = ctx_.notices.ask(q, [this, step](const std::string& answer) {
      ctx_.notices.markNoneShown();
      dev_.esperando_respuesta_z.cancel();
      // The target record carries the manual flag: the mode itself is not sent.
      if (answer == "SI") apply(step, TargetMode::Manual);
    });
  }
  // "OFF" or no mode: the press does nothing.
}

void PendingChange::apply(double step, TargetMode mode) {
  const Datos& d = ctx_.datos;
  DeviceScreenState& dev = dev_;
  const bool pending = ctx_.g.cambiando_temp == 1 && d.nuevo_tempsel != 0;
  if (!pending && !d.tempsel) return;
  const double base = pending ? d.nuevo_tempsel : *d.tempsel;
  if (!pending) targetDevice_ = d.idzelvo.value_or("");
  const bool pulseIdle = ctx_.state.beginTargetChange(applyStep(base, step, rule_.decimals, rule_.lo, rule_.hi), mode);
  dev.pendingPolls = 0;  // a new value waits anew
  dev.reportWhenSent = d.fecha.value_or("");

  view_.redrawTarget();
  if (pulseIdle || !dev.pintar_temp_timer.active())
    dev.pintar_temp_timer = ctx_.rt.timers.every(kPulseMs, [this] { targetPulse(); });
  // Restarted by every press, so presses within a second send one value, the last.
  dev.enviar_datos_tempsel_timer = ctx_.rt.timers.after(kSendDelayMs, [this] {
    // The list cannot be touched meanwhile; should another device be selected all
    // the same, its neighbour's target is not sent to it.
    if (ctx_.datos.idzelvo.value_or("") != targetDevice_) {
      ctx_.log.info_con("Objetivo no enviado: el dispositivo seleccionado ha cambiado", 3);
      return;
    }
    ctx_.commands.enviamos_tempsel_mqtt(ctx_.datos.nuevo_tempsel);
    dev_.reportWhenSent = ctx_.datos.fecha.value_or("");
  });
}

void PendingChange::modePressed(const std::string& mode, const rt::TouchEvent& e) {
  const Datos& d = ctx_.datos;
  DeviceScreenState& dev = dev_;
  if (d.modo == mode) return;
  if (!ctx_.state.acceptTouch(e)) return;
  const ModeChangeStart start = ctx_.state.beginModeChange(mode);
  ctx_.commands.enviamos_modo_mqtt(mode);
  dev.pendingPolls = 0;
  dev.reportWhenSent = d.fecha.value_or("");

  if (start.targetDropped) {
    dev.enviar_datos_tempsel_timer.cancel();
    dev.pintar_temp_timer.cancel();
  }
  view_.clearModes();
  if (start.pulseIdle || !dev.pintar_modo_timer.active())
    dev.pintar_modo_timer = ctx_.rt.timers.every(kPulseMs, [this] { modePulse(); });
  if (start.targetDropped) view_.redrawTarget();
  modePulse();
}

float PendingChange::pulseAlpha() const { return std::clamp(dev_.mostrar_tempsel, 0.0f, 1.0f); }

void PendingChange::targetPulse() {
  view_.redrawTarget();
  alphaStep();
}

void PendingChange::modePulse() {
  alphaStep();
  const Datos& d = ctx_.datos;
  if (d.nuevo_modo && d.nuevo_modo != d.modo && ctx_.g.ventana == view_.ownScreen())
    view_.lightMode(*d.nuevo_modo, pulseAlpha());
}

void PendingChange::alphaStep() {
  // Fades out over about a second, then comes back.
  float& a = dev_.mostrar_tempsel;
  a = a > 0 ? a - 0.1f : 0.8f;
}

}  // namespace zelvo
