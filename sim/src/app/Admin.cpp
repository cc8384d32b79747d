/*
 * Serves the /admin/ paths that steer the simulated world from outside and read back what happened
 * in it. install() ties each path to a handler, which checks the query, then reads or changes
 * accounts, devices, messages or setup devices, and answers with a "#" text or a refusal. Handlers
 * that touch the world's containers or store directly hold world_.mutex while they do. The
 * callbacks openSetup_ and publishAlert_ are called with that mutex released, so setup() and
 * alert() work in separate steps around them. Faults are kept apart, in faults_.
 */
#include "app/Admin.h"

#include <algorithm>

#include "push/SwitchAlerts.h"
#include "text/NumberText.h"
#include "text/PercentCodec.h"

// The handlers capture this, so the Admin must outlive any use of the router. Clearing a fault
// answers "#" whether or not the path had one.
void Admin::install(Router& router) {
  router.add("/admin/account", [this](const Query& q) { return account(q); });
  router.add("/admin/message", [this](const Query& q) { return message(q); });
  router.add("/admin/device/report", [this](const Query& q) { return report(q); });
  router.add("/admin/device/setup", [this](const Query& q) { return setup(q); });
  router.add("/admin/devices", [this](const Query& q) { return devices(q); });
  router.add("/admin/messages", [this](const Query& q) { return messages(q); });
  router.add("/admin/device/publish", [this](const Query& q) { return lastPublish(q); });
  router.add("/admin/device/wifi", [this](const Query& q) { return wifi(q); });
  router.add("/admin/device/networks", [this](const Query& q) { return networks(q); });
  router.add("/admin/device/add", [this](const Query& q) { return addDevice(q); });
  router.add("/admin/device/alert", [this](const Query& q) { return alert(q); });
  router.add("/admin/fault", [this](const Query& q) { return fault(q); });
  router.add("/admin/fault/clear", [this](const Query& q) {
    faults_.clear(q.value("path"));
    return Reply::text("#");
  });
}

Reply Admin::account(const Query& q) {
  const std::string user = q.value("user");
  const std::string password = q.value("password");
  if (user.empty() || password.empty()) return Reply::refused();
  // The reset is tried only when creation returns false, so one call serves both cases: a first
  // call with a new name makes the account, and a later one with another password changes it.
  const bool ok = world_.createAccount(user, password) || world_.resetPassword(user, password);
  return Reply::text(ok ? "#" : "&");
}

// The zone may not hold a comma because devices() lists it as a comma-ended field. The account
// check and the insertion share one lock, so nothing changes the world between them.
Reply Admin::addDevice(const Query& q) {
  const std::string user = q.value("user"), type = q.value("type"), zone = q.value("zone");
  if (!findDeviceType(type)) return Reply::refused();
  if (zone.empty() || zone.find(',') != std::string::npos) return Reply::refused();
  std::lock_guard lock(world_.mutex);
  if (!world_.store.accountHash(user)) return Reply::refused();
  return Reply::text("#" + world_.addDevice(user, type, zone).id);
}

Reply Admin::alert(const Query& q) {
  // Declared outside the locked block so that the copy outlives both the lock and the device
  // reference, and can be published afterwards.
  std::string text;
  {
    std::lock_guard lock(world_.mutex);
    const auto it = world_.devices.find(q.value("id"));
    if (it == world_.devices.end()) return Reply::refused();
    const auto alert = SwitchAlerts::textFor(it->second);
    if (!alert) return Reply::refused();  // a meter sends no alerts
    text = *alert;
  }
  // Outside the world's lock, as the device ticker publishes.
  if (!publishAlert_ || !publishAlert_(q.value("id"), text)) return Reply::refused();
  return Reply::text("#" + text);
}

// An empty text is accepted, an empty title is not. The answer carries the new message's number,
// the same one messages() lists first in its record.
Reply Admin::message(const Query& q) {
  const std::string title = q.value("title");
  const std::string text = q.value("text");
  // Title and text travel as comma-ended fields of the reply.
  if (title.empty() || title.find(',') != std::string::npos || text.find(',') != std::string::npos)
    return Reply::refused();
  std::lock_guard lock(world_.mutex);
  if (!world_.devices.count(q.value("id"))) return Reply::refused();
  return Reply::text("#" + std::to_string(world_.store.addMessage(q.value("id"), title, text)));
}

Reply Admin::report(const Query& q) {
  const std::string on = q.value("on");
  if (on != "0" && on != "1") return Reply::refused();
  std::lock_guard lock(world_.mutex);
  const auto it = world_.devices.find(q.value("id"));
  if (it == world_.devices.end()) return Reply::refused();
  // Set before settleAndReport(), which therefore runs with the device's new reporting state.
  it->second.reporting = on == "1";
  world_.settleAndReport(it->second);
  return Reply::text("#");
}

// With an id, the device's own type replaces any type in the query; without one, the query's type
// is used, or kSetupType when that is empty too.
Reply Admin::setup(const Query& q) {
  std::string type = q.value("type");
  const std::string id = q.value("id");
  if (!id.empty()) {
    std::lock_guard lock(world_.mutex);
    const auto it = world_.devices.find(id);
    if (it == world_.devices.end()) return Reply::refused();
    type = it->second.type;
  }
  if (type.empty()) type = kSetupType;
  if (!findDeviceType(type)) return Reply::refused();
  // The lock from the id lookup has already been released here. openSetup_ hands back only a port,
  // so the lock is taken again to find the setup device listening on it and learn its id; if none
  // has that port by then, the request is refused.
  const auto port = openSetup_(type, id);
  if (!port) return Reply::refused();
  std::lock_guard lock(world_.mutex);
  for (const auto& [setupId, d] : world_.setupDevices)
    if (d.port == *port) return Reply::text("#127.0.0.1:" + std::to_string(*port) + "," + setupId);
  return Reply::refused();
}

Reply Admin::devices(const Query& q) {
  std::lock_guard lock(world_.mutex);
  // These point into world_.devices, so they are good only while the lock is held, which lasts
  // until the body is built.
  std::vector<const Device*> list;
  for (const auto& [id, d] : world_.devices)
    if (q.value("user").empty() || d.owner == q.value("user")) list.push_back(&d);
  // Ordered by seq, so the listing does not depend on how the container orders its keys. A device
  // then reads like "T1,ZELVO,Salon,1,", the last field being its reporting flag.
  std::sort(list.begin(), list.end(), [](const Device* a, const Device* b) { return a->seq < b->seq; });
  std::string body = "#";
  for (const Device* d : list) body += d->id + "," + d->type + "," + d->zone + "," + (d->reporting ? "1" : "0") + ",";
  return Reply::text(body);
}

Reply Admin::messages(const Query& q) {
  std::lock_guard lock(world_.mutex);
  std::string body = "#";
  for (const Message& m : world_.store.messagesOf(q.value("id")))
    body += std::to_string(m.id) + "," + m.device + "," + (m.shown ? "1" : "0") + "," + m.answer + ",";
  return Reply::text(body);
}

// A sequence of 0 is refused like an unknown id, so a caller can wait for a first publish by
// asking again. The publish itself comes last, with no closing comma.
Reply Admin::lastPublish(const Query& q) {
  std::lock_guard lock(world_.mutex);
  const auto it = world_.devices.find(q.value("id"));
  if (it == world_.devices.end() || it->second.lastPublishSeq == 0) return Reply::refused();
  return Reply::text("#" + it->second.lastPublishState + "," + it->second.lastPublish);
}

Reply Admin::wifi(const Query& q) {
  const std::string id = q.value("id");
  std::lock_guard lock(world_.mutex);
  std::string body = "#";
  // Only setup devices that have been sent their wifi are listed; an empty id matches all of them.
  // Name and password are encoded because either may contain a comma, which would split the
  // fields.
  for (const auto& [setupId, d] : world_.setupDevices)
    if (d.wifiSent && (id.empty() || id == setupId))
      body += setupId + "," + PercentCodec::encode(d.wifi) + "," + PercentCodec::encode(d.wifiPassword) + ",";
  return Reply::text(body);
}

Reply Admin::networks(const Query& q) {
  const std::string id = q.value("id");
  std::vector<std::string> names;
  // The name parameter may be repeated, so all pairs are walked: name=a and name=b give two
  // networks in that order. With no name at all, the list becomes empty.
  for (const auto& [key, value] : q.pairs())
    if (key == "name") names.push_back(value);
  std::lock_guard lock(world_.mutex);
  bool any = false;
  for (auto& [setupId, d] : world_.setupDevices) {
    if (!id.empty() && id != setupId) continue;
    // Replaces the whole list instead of adding to it, on every setup device when no id was given.
    d.networks = names;
    any = true;
  }
  return Reply::text(any ? "#" : "&");
}

Reply Admin::fault(const Query& q) {
  const auto kind = Fault::kindFromText(q.value("kind"));
  const std::string path = q.value("path");
  if (!kind || path.empty()) return Reply::refused();
  Fault f;
  f.kind = *kind;
  f.ms = NumberText::parseInt(q.value("ms")).value_or(0);
  // A count of 3 sets remaining to 3, while 0 or a negative count sets it to -1. A count that does
  // not parse leaves the value Fault starts with.
  if (const auto count = NumberText::parseInt(q.value("count"))) f.remaining = *count > 0 ? *count : -1;
  faults_.set(path, f);
  return Reply::text("#");
}
