/*
 * Polls the service for the state of the home's devices, with one call and one reply handler per
 * device type. A poll goes out while its own type's window is showing, and `send` passes the reply
 * on if that window is still there. The handlers write the shared `datos` and `g` first and then
 * tell the listener, which can read the new state.
 */
#include "service/Status.h"

#include "core/Core.h"
#include "core/DeviceTable.h"
#include "service/Cloud.h"
#include "service/StatusRecord.h"

namespace zelvo {

Status::Status(Core& core) : core_(core) {}

// There is no default case, so a new device kind needs its own line here; without one, choosing a
// row would change nothing.
void Status::chooseRow(DeviceKind kind, const std::vector<std::string>& fields) {
  switch (kind) {
    case DeviceKind::Thermostat:
      chooseThermostatRow(core_.datos, fields);
      return;
    case DeviceKind::Blinds:
      chooseBlindsRow(core_.datos, fields);
      return;
    case DeviceKind::Meter:
      chooseMeterRow(core_.datos, fields);
      return;
  }
}

void Status::datosestado() {
  const Datos& d = core_.datos;
  // This poll needs a password as well as a user; the blinds and meter polls send an empty one
  // when it is absent.
  if (!d.user || !d.pass || core_.g.ventana != deviceType(DeviceKind::Thermostat).ventana) return;
  Request r = serviceRequest(core_, std::string(deviceType(DeviceKind::Thermostat).statusPath), "?&");
  r.add("user", *d.user).addSecret("newpass", *d.pass);
  send(DeviceKind::Thermostat, r, &Status::onThermostatReply);
}

void Status::datosestado_persi() {
  const Datos& d = core_.datos;
  if (!d.user || core_.g.ventana != deviceType(DeviceKind::Blinds).ventana) return;
  Request r = serviceRequest(core_, std::string(deviceType(DeviceKind::Blinds).statusPath), "?&");
  r.add("user", *d.user).addSecret("newpass", d.pass.value_or(""));
  send(DeviceKind::Blinds, r, &Status::onBlindsReply);
}

void Status::datosestado_medidor() {
  const Datos& d = core_.datos;
  if (!d.user || core_.g.ventana != deviceType(DeviceKind::Meter).ventana) return;
  Request r = serviceRequest(core_, std::string(deviceType(DeviceKind::Meter).statusPath), "?&");
  r.add("user", *d.user).addSecret("newpass", d.pass.value_or(""));
  send(DeviceKind::Meter, r, &Status::onMeterReply);
}

void Status::send(DeviceKind kind, const Request& r, void (Status::*onReply)(const rt::HttpResult&)) {
  // Each kind has its own gate, so a slow reply for one type does not hold up another. `asker` is
  // copied when the request is made and compared by value: leaving and returning to the same
  // window before the reply lands still lets it through.
  open_[index(kind)].send(core_, r, [this, onReply, asker = core_.g.ventana](const rt::HttpResult& res) {
    // A reply that lands after its screen was left belongs to nobody: it would
    // select a device, or raise a notice, over the screen the user went to.
    if (core_.g.ventana != asker) {
      core_.log.info_con("Respuesta de estado tras dejar la pantalla: descartada", 4);
      return;
    }
    (this->*onReply)(res);
  });
}

void Status::report(DeviceKind kind, StatusEvent::What what, StatusOutcome outcome) {
  if (listener_) listener_(StatusEvent{kind, what, outcome});
}

void Status::onThermostatReply(const rt::HttpResult& res) {
  if (res.transportError) {
    report(DeviceKind::Thermostat, StatusEvent::What::NoConnection);
    return;
  }
  // Any mark other than Data empties the result here without telling the listener. A transport
  // error, handled above, keeps the last result.
  if (replyMark(res.body) != ReplyMark::Data) {
    core_.g.result.clear();
    return;
  }
  core_.datos.fallo_user = 0;
  report(DeviceKind::Thermostat, StatusEvent::What::Applied,
         applyStatusFields(thermostatFields(res.body), DeviceKind::Thermostat, core_.datos, core_.g));
}

// The flag stays at 1 until a reply of some type gets as far as being applied, which sets it back
// to 0.
void Status::markNoDevice() { core_.datos.fallo_user = 1; }

void Status::onBlindsReply(const rt::HttpResult& res) {
  if (res.transportError) {
    report(DeviceKind::Blinds, StatusEvent::What::NoConnection);
    return;
  }
  // NoData alone is turned away; a body with any other mark goes on to `applyStatusFields`, and
  // the listener learns its outcome.
  if (replyMark(res.body) == ReplyMark::NoData) {
    core_.g.result.clear();
    report(DeviceKind::Blinds, StatusEvent::What::NoDevices);
    return;
  }
  core_.datos.fallo_user = 0;
  report(DeviceKind::Blinds, StatusEvent::What::Applied,
         applyStatusFields(res.body, DeviceKind::Blinds, core_.datos, core_.g));
}

void Status::onMeterReply(const rt::HttpResult& res) {
  if (res.transportError) {
    report(DeviceKind::Meter, StatusEvent::What::NoConnection);
    return;
  }
  if (replyMark(res.body) == ReplyMark::NoData) {
    core_.g.result.clear();
    report(DeviceKind::Meter, StatusEvent::What::NoDevices);
    return;
  }
  core_.datos.fallo_user = 0;
  // Applied in a step of its own, ahead of the report and of the log lines below, which read the
  // fields back from `g.result`.
  const StatusOutcome out = applyStatusFields(res.body, DeviceKind::Meter, core_.datos, core_.g);
  report(DeviceKind::Meter, StatusEvent::What::Applied, out);
  const std::vector<std::string>& f = core_.g.result;
  const size_t len = recordLength(DeviceKind::Meter);
  // Steps through whole records and leaves out an incomplete tail. If a record had 5 fields and 12
  // were held, `k` would take 0 and 5, logged as 1 and 2, and stop at 10 because 15 exceeds 12.
  // The record length must not be zero, or `k` would never advance.
  for (size_t k = 0; k + len <= f.size(); k += len) {
    std::string line = "medidor " + std::to_string(k / len + 1) + ":";
    for (size_t i = k; i < k + len; ++i) line += " " + f[i] + ",";
    core_.log.line(line);
  }
}

}  // namespace zelvo
