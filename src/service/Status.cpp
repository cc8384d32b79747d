#include "service/Status.h"

#include "app/App.h"
#include "provisioning/LinkDeviceScreen.h"
#include "screens/BlindsScreen.h"
#include "screens/DeviceScreenState.h"
#include "screens/MeterScreen.h"
#include "screens/ThermostatScreen.h"
#include "service/Cloud.h"
#include "shell/Notices.h"

namespace zelvo {

Status::Status(App& app) : app_(app) {}

void Status::datosestado() {
  const Datos& d = app_.datos;
  if (!d.user || !d.pass || app_.g.ventana != "principal") return;
  Request r = serviceRequest(app_, "/zelvo/php/datos_to_app_zelvohiste.php", "?&");
  r.add("user", *d.user).addSecret("newpass", *d.pass);
  sendRequest(app_, r, [this](const rt::HttpResult& res) { onThermostatReply(res); });
}

void Status::datosestado_persi() {
  const Datos& d = app_.datos;
  if (!d.user || app_.g.ventana != "persi") return;
  Request r = serviceRequest(app_, "/zelvo/php/datos_to_app_persi.php", "?&");
  r.add("user", *d.user).addSecret("newpass", d.pass.value_or(""));
  sendRequest(app_, r, [this](const rt::HttpResult& res) { onBlindsReply(res); });
}

void Status::datosestado_medidor() {
  const Datos& d = app_.datos;
  if (!d.user || app_.g.ventana != "medidor") return;
  Request r = serviceRequest(app_, "/zelvo/php/datos_to_app_medidor.php", "?&");
  r.add("user", *d.user).addSecret("newpass", d.pass.value_or(""));
  sendRequest(app_, r, [this](const rt::HttpResult& res) { onMeterReply(res); });
}

void Status::onThermostatReply(const rt::HttpResult& res) {
  if (res.transportError) {
    app_.notices->aviso(sinConexionNotice());
    return;
  }
  if (replyMark(res.body) != ReplyMark::Data) {
    app_.g.result.clear();
    return;
  }
  app_.datos.fallo_user = 0;
  apply(thermostatFields(res.body), DeviceKind::Thermostat);
}

void Status::onBlindsReply(const rt::HttpResult& res) {
  if (res.transportError) return;
  if (replyMark(res.body) == ReplyMark::NoData) {
    app_.g.result.clear();
    // A late reply to a screen already left must not raise its question.
    if (app_.g.ventana == "persi") sinZelvoAsociado();
    return;
  }
  app_.datos.fallo_user = 0;
  apply(res.body, DeviceKind::Blinds);
}

void Status::sinZelvoAsociado() {
  Datos& d = app_.datos;
  d.fallo_user = 1;
  uint64_t serial = app_.notices->aviso(questionNotice(
      "No hay Zelvo Asociado",
      {" No encontramos ningun  ", " dispositivo Zelvo en", "esta vivienda", " ", "¡Por favor¡, Agrege alguno. "}));
  app_.log.info_con("datosestado_persi: no hay persianas en esta cuenta", 4);
  // The open question does not pause the screens the way a notice does.
  d.aviso_mostrado = "NO";
  app_.device->reloj_repeticion.cancel();
  app_.device->primera_vez_reloj_repeticion.cancel();
  if (d.idzelvo) return;
  // Held with the device screens' other answer wait, so the bar's clean-up and
  // the screens' teardowns cancel it.
  app_.device->esperando_respuesta_z = app_.notices->esperarRespuesta(serial, [this](const std::string& answer) {
    if (answer != "SI") return;
    app_.funcionesprin->borrarescenaprincipal();
    app_.funcionesaddzelvo->escenaprincipal();
  });
}

void Status::onMeterReply(const rt::HttpResult& res) {
  if (res.transportError) return;
  if (replyMark(res.body) == ReplyMark::NoData) {
    app_.g.result.clear();
    // Only the meter screen gives way to the thermostat screen; a late reply
    // must not build a screen over another one.
    if (app_.g.ventana != "medidor") return;
    app_.device->reloj_repeticion.cancel();
    app_.device->primera_vez_reloj_repeticion.cancel();
    app_.funcionesprin->borrarescenaprincipal();
    app_.funcionesprin->escenaprincipal();
    return;
  }
  app_.datos.fallo_user = 0;
  apply(res.body, DeviceKind::Meter);
  const std::vector<std::string>& f = app_.g.result;
  const size_t len = recordLength(DeviceKind::Meter);
  for (size_t k = 0; k + len <= f.size(); k += len) {
    std::string line = "medidor " + std::to_string(k / len + 1) + ":";
    for (size_t i = k; i < k + len; ++i) line += " " + f[i] + ",";
    app_.log.line(line);
  }
}

void Status::apply(const std::string& fields, DeviceKind kind) {
  StatusOutcome out = applyStatusFields(fields, kind, app_.datos, app_.g);
  if (out.modeConfirmed) app_.device->pintar_modo_timer.cancel();
  if (out.targetConfirmed) app_.device->pintar_temp_timer.cancel();
  // A mode change that ends is shown at once too, not only at the next full redraw.
  if (out.targetConfirmed || out.modeChangeEnded) redraw(kind);
}

void Status::redraw(DeviceKind kind) {
  switch (kind) {
    case DeviceKind::Thermostat: app_.funcionesprin->actualizavalorespantalla(); break;
    case DeviceKind::Blinds: app_.funcionespersi->actualizavalorespantalla_persi(); break;
    case DeviceKind::Meter: app_.funcionesmedidor->actualizavalorespantalla_medidor(); break;
  }
}

}  // namespace zelvo
