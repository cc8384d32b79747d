/*
 * Keeps a table of pending registrations, each with a timer that repeats its request until a Data
 * reply arrives. Timer and reply handlers carry an id and look the entry up each time, so they do
 * nothing once it has been erased. Any other reply raises a notice and leaves the timer to try
 * again.
 */
#include "service/Registration.h"

#include "core/Core.h"
#include "core/DeviceTable.h"
#include "core/Notices.h"
#include "service/Cloud.h"

namespace zelvo {

Registration::Registration(Core& core, Notices& notices) : core_(core), notices_(notices) {}

Request Registration::request(const AppSettings& settings, const RegistrationDesc& desc) {
  // The credentials come from `desc` and not from the shared state, so a later change of account
  // does not alter a pending registration.
  Request r(settings.serviceUrl, "/zelvo/php/insertar_desde_app_hash.php", "?&");
  if (desc.userSecret)
    r.addSecret("user", desc.user);
  else
    r.add("user", desc.user);
  r.addSecret("newpass", desc.pass)
      .add("idzelvo", desc.idzelvo)
      .add("zona", desc.zona)
      .add("tipo", std::string(deviceType(DeviceKind::Thermostat).code));
  return r;
}

void Registration::registerDevice(RegistrationDesc desc, std::function<void()> onRegistered) {
  const uint64_t id = next_++;
  Attempt& a = attempts_[id];
  a.desc = std::move(desc);
  a.onRegistered = std::move(onRegistered);
  a.esperando_registrar_zelvo_en_db = core_.rt.timers.every(kPeriodMs, [this, id] { attempt(id); });
  core_.log.info_con("Registro del dispositivo " + a.desc.idzelvo + " en marcha", 3);
}

bool Registration::registeredRecently() const {
  // With nothing pending and a last success at clock time 1000, this holds up to 120999 and ends
  // at 121000.
  return !attempts_.empty() || (lastRegistration_ && core_.rt.clock.now() - *lastRegistration_ < kRecentMs);
}

void Registration::attempt(uint64_t id) {
  auto it = attempts_.find(id);
  if (it == attempts_.end()) return;
  it->second.open.send(core_, request(core_.settings, it->second.desc),
                       [this, id](const rt::HttpResult& res) { onReply(id, res); });
}

void Registration::onReply(uint64_t id, const rt::HttpResult& res) {
  auto it = attempts_.find(id);
  // An attempt that lands after this registration's success changes nothing.
  if (it == attempts_.end()) return;
  if (replyMark(replyText(res)) == ReplyMark::Data) {
    // Moved out because the erase destroys the entry, and run last, so the callback finds the
    // table and the success time already updated.
    auto done = std::move(it->second.onRegistered);
    core_.log.info_con("Dispositivo " + it->second.desc.idzelvo + " registrado", 3);
    attempts_.erase(it);  // its timer goes with it
    lastRegistration_ = core_.rt.clock.now();
    if (done) done();
    return;
  }
  notices_.aviso(
      infoNotice("Esperando conexion de Red", {"Desconectando de Zelvo", " y conectando a Internet..", " ", " ", " "}));
}

}  // namespace zelvo
