/*
 * Asks the service for the status list of each device type and turns the ids found there into push
 * subscriptions or unsubscriptions, as the switch in `datos` stands when the reply arrives. A
 * change moves `generation_` on before it sends, and each callback carries the number it was sent
 * with, so `onIds` can tell old replies apart. `subscribed_` records what is held: it prevents a
 * second subscribe and tells `unsubscribeAll` what to drop.
 */
#include "service/PushTopics.h"

#include "core/Core.h"
#include "core/DeviceTable.h"
#include "core/Format.h"
#include "service/Cloud.h"
#include "service/Status.h"

namespace zelvo {

PushTopics::PushTopics(Core& core) : core_(core) {}

std::vector<std::string> PushTopics::idsOfReply(DeviceKind kind, const std::string& reply) {
  std::string fields;
  if (kind == DeviceKind::Thermostat) {
    if (replyMark(reply) != ReplyMark::Data) return {};
    fields = thermostatFields(reply);
  } else {
    if (replyMark(reply) == ReplyMark::NoData) return {};
    fields = reply;
  }
  const std::vector<std::string> f = splitFields(fields);
  const size_t len = recordLength(kind);
  std::vector<std::string> ids;
  // Steps by whole records and leaves an incomplete tail alone: with 12 fields per record, 30
  // fields give ids at 0 and 12, and fields 24 to 29 are ignored.
  for (size_t k = 0; k + len <= f.size(); k += len)
    if (!f[k].empty()) ids.push_back(f[k]);
  return ids;
}

void PushTopics::apply() {
  ++generation_;
  if (core_.datos.activar_notificacion != "SI") unsubscribeAll();
  requestIds();
}

void PushTopics::onHomeLoaded() {
  const std::optional<std::string>& user = core_.datos.user;
  if (home_ && user == *home_) return;
  ++generation_;
  unsubscribeAll();
  home_ = user.value_or("");
  if (core_.datos.activar_notificacion == "SI") requestIds();
}

void PushTopics::unsubscribeAll() {
  for (const std::string& topic : subscribed_) core_.rt.push.unsubscribe(topic);
  subscribed_.clear();
}

void PushTopics::requestIds() {
  const Datos& d = core_.datos;
  if (!d.user || !d.pass) return;
  for (const DeviceType& type : kDeviceTypes) {
    const DeviceKind kind = type.kind;
    Request r = serviceRequest(core_, std::string(type.statusPath), "?&");
    r.add("user", *d.user).addSecret("newpass", *d.pass);
    const uint64_t generation = generation_;
    sendRequest(core_, r, [this, kind, generation](const rt::HttpResult& res) { onIds(kind, res, generation); });
  }
}

void PushTopics::onIds(DeviceKind kind, const rt::HttpResult& res, uint64_t generation) {
  if (generation != generation_ || res.transportError) return;
  const bool on = core_.datos.activar_notificacion == "SI";
  for (const std::string& id : idsOfReply(kind, res.body)) {
    if (!on) {
      // Also what an earlier run of the app may have left subscribed.
      core_.rt.push.unsubscribe(id);
      subscribed_.erase(id);
      continue;
    }
    if (subscribed_.count(id)) continue;
    // The limit counts the topics of all device types together; once it is met, the remaining ids
    // of this reply are passed over.
    if (subscribed_.size() >= kMaxTopics) {
      if (!limitLogged_) core_.log.info_con("Notificaciones: limite de dispositivos alcanzado", 3);
      limitLogged_ = true;
      return;
    }
    core_.rt.push.subscribe(id);
    subscribed_.insert(id);
  }
}

}  // namespace zelvo
