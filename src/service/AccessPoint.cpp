/*
 * Talks to a device directly over HTTP and turns its answers into changes to the shared state in
 * `core_`. The setters put the address, home network and zone into `core_.datos`, and
 * iniciarzelvoipwifi reads them from there, so they must run before it. That method picks the
 * account, fills in defaults and sends; onConfig later parses the reply, updates `core_.datos` and
 * reports an outcome. The network list travels separately through its own gate, so a pending list
 * request does not hold back a configuration.
 */
#include "service/AccessPoint.h"

#include "core/Core.h"
#include "service/Cloud.h"

namespace zelvo {

namespace {

// The port of a "host:port" address, with its colon; "" when it names none.
std::string portPart(const std::string& address) {
  const size_t colon = address.rfind(':');
  if (colon == std::string::npos || address.find(']', colon) != std::string::npos) return "";
  return address.substr(colon);
}

}  // namespace

AccessPoint::AccessPoint(Core& core) : core_(core) {}

std::string AccessPoint::deviceAddress(const std::string& host) const {
  const bool hasPort = !portPart(host).empty();
  return "http://" + host + (hasPort ? "" : portPart(core_.settings.apAddress));
}

Request AccessPoint::networksRequest() const {
  return Request(deviceAddress(core_.settings.apAddress), "/", "?").add("accion", "redes");
}

Request AccessPoint::configRequest(const std::string& ip, const ProposedAccount& account, bool proposal,
                                   const std::string& zona, const std::string& wificasa,
                                   const std::string& newpasscasa) const {
  Request r(deviceAddress(ip), "/", "?");
  r.add("accion", "config");
  if (proposal)
    r.addSecret("user", account.user);
  else
    r.add("user", account.user);
  r.addSecret("newpass", account.password)
      .add("zona", zona)
      .add("wificasa", wificasa)
      .addSecret("newpasscasa", newpasscasa);
  return r;
}

void AccessPoint::solicitar_recibir_wifis(std::function<void()> onList) {
  // Stored outside the gated call, so the reply to a request already open runs this newer callback
  // even though the send below is refused.
  onNetworks_ = std::move(onList);
  networks_.send(core_, networksRequest(), [this](const rt::HttpResult& res) {
    auto names = parseNetworks(replyText(res));
    // A failed request reads as an empty text; when no list can be parsed, `redes_wifi` stays as
    // it was and the callback is not run.
    if (!names) return;
    // The device's own set-up network can never be its home network.
    std::erase(*names, std::string(kDeviceNetwork));
    // Names go in from position 1, after the erase above has closed any gap. Two names replace
    // positions 1 and 2 only; a third from an earlier list stays unless forgetNetworks was called.
    for (size_t i = 0; i < names->size(); ++i) setAt(core_.g.redes_wifi, i + 1, (*names)[i]);
    core_.log.info_con("Redes wifi recibidas: " + std::to_string(names->size()), 3);
    if (onNetworks_) onNetworks_();
  });
}

void AccessPoint::setHomeNetwork(const std::string& wificasa, const std::string& newpasscasa, const std::string& zona) {
  Datos& d = core_.datos;
  d.ip = core_.settings.apAddress;
  d.wificasa = wificasa;
  d.newpasscasa = newpasscasa;
  d.zona = zona;
}

void AccessPoint::setDeviceAddress(const std::string& ip) { core_.datos.ip = ip; }

void AccessPoint::forgetNetworks() { core_.g.redes_wifi.clear(); }

void AccessPoint::iniciarzelvoipwifi(std::function<void(const ConfigOutcome&)> done) {
  // Tested before anything in `core_.datos` is touched. `done` is dropped here without being run,
  // so a caller must not count on one callback per call.
  if (config_.isOpen()) {
    core_.log.info_con("Configuracion: la anterior sigue esperando respuesta, no se envia otra", 3);
    return;
  }
  Datos& d = core_.datos;
  // 1. The account: the loaded home's, or a proposal.
  const bool firstTime = !d.user.has_value();
  ProposedAccount account;
  if (firstTime) {
    auto proposal = proposeAccount(core_.rt.random);
    if (!proposal) {
      core_.log.line("No se pudo proponer una cuenta: el generador aleatorio ha fallado");
      // The outcome keeps its default NoData, and `core_.datos` has not been changed yet.
      if (done) done(ConfigOutcome{.statusLine = statusLine("")});
      return;
    }
    account = std::move(*proposal);
  } else if (!d.pass) {
    // A home stored without its password (the homes screen asks for it): the
    // device is never given the account with an empty one.
    core_.log.line("Configuracion: la vivienda actual no tiene contraseña guardada; no se envia");
    if (done) done(ConfigOutcome{.statusLine = statusLine("")});
    return;
  } else {
    account = {*d.user, *d.pass};
  }
  // 2. Defaults.
  if (!d.zona) d.zona = "Casa";
  // The password is cleared together with the missing name, so a leftover one is not sent without
  // its network.
  if (!d.wificasa) {
    d.wificasa = "";
    d.newpasscasa = "";
  }
  // 3. `ip` is set by the caller; an unset one stands for the set-up address.
  const std::string ip = d.ip.value_or(core_.settings.apAddress);
  // `firstTime` doubles as the proposal flag, which keeps the proposed user name out of the logged
  // form.
  const Request request = configRequest(ip, account, firstTime, *d.zona, *d.wificasa, d.newpasscasa.value_or(""));
  config_.send(
      core_, request,
      [this, firstTime, account, done = std::move(done)](const rt::HttpResult& res) {
        // The account is captured by value at sending time, so the outcome reports what was really
        // sent even if `core_.datos` changes meanwhile.
        onConfig(res, firstTime, account, done);
      },
      3);
}

void AccessPoint::onConfig(const rt::HttpResult& res, bool firstTime, const ProposedAccount& sentAccount,
                           const std::function<void(const ConfigOutcome&)>& done) {
  const std::string& reply = replyText(res);
  ConfigOutcome out;
  out.firstTime = firstTime;
  out.sentAccount = sentAccount;
  // The proposed user name is not shown either.
  out.statusLine = statusLine(reply, firstTime);
  auto record = parseConfig(reply);
  if (!record) {
    core_.log.info_con("Configuracion: el dispositivo no ha enviado datos", 3);
    if (done) done(out);
    return;
  }
  // This comes before the user check, so the zone is also taken from a reply that is then
  // rejected.
  Datos& d = core_.datos;
  // 6. An initialised device keeps its own zone.
  if (record->flag == "i") d.zona = record->zona;
  out.record = *record;
  // 7.
  if (!isValidUser(record->user)) {
    out.what = ConfigOutcome::What::Rejected;
    core_.log.info_con("Configuracion: usuario no valido en la respuesta", 3);
    if (done) done(out);
    return;
  }
  // 8.1.
  d.user = record->user;
  // The account kept is the one the device returned, which may differ from the one sent;
  // `out.sentAccount` lets the caller compare them.
  d.pass = record->password;
  d.idzelvo = record->idzelvo;
  out.what = ConfigOutcome::What::Accepted;
  core_.log.info_con("Configuracion aceptada: dispositivo " + record->idzelvo + ", estado " + record->flag, 3);
  if (done) done(out);
}

}  // namespace zelvo
