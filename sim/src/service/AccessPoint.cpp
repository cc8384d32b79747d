/*
 * Serves a set-up device's page: one action lists networks, the other configures the device and
 * then moves it towards the service. answer() changes the device's state and builds the body under
 * the world's lock; page() then inspects that body and, for an accepted configuration, checks the
 * account with the lock released. The device is looked up anew after each locking, because it may
 * have been removed in between.
 */
#include "service/AccessPoint.h"

#include "server/ValueRules.h"

void AccessPoint::install(Router& router) {
  using ValueRules::oneOf;
  router.add(
      "/",
      {WireForm("?", {{"accion", oneOf({"redes"})}}),
       WireForm("?", {{"accion", oneOf({"config"})}, {"user"}, {"newpass"}, {"zona"}, {"wificasa"}, {"newpasscasa"}})},
      [this](const Query& q) { return page(q); });
}

Reply AccessPoint::page(const Query& q) {
  Reply reply = answer(q);
  // Only an accepted configuration, whose body starts with "#", has follow-up work.
  if (q.value("accion") != "config" || reply.body.rfind('#', 0) != 0) return reply;
  // A configured device goes onto its home network and reports to the service
  // under the account it holds, once the service knows that account; a new
  // account is made known by the registration.
  std::string user, password;
  {
    std::lock_guard lock(world_.mutex);
    const auto it = world_.setupDevices.find(deviceId_);
    if (it == world_.setupDevices.end()) return reply;
    user = it->second.user;
    password = it->second.password;
  }
  // The slow password check runs outside the lock.
  const bool known = world_.authenticate(user, password);
  std::lock_guard lock(world_.mutex);
  const auto it = world_.setupDevices.find(deviceId_);
  if (it == world_.setupDevices.end()) return reply;
  SetupDevice& s = it->second;
  // The closing flag tells the first configuration from a repeated one.
  if (reply.body.ends_with(",n,")) {
    world_.startJoining(s, known);
  } else {
    // A failed check does not take back an account already known.
    s.knownAccount = s.knownAccount || known;
    world_.reportIfHeard(s);
  }
  return reply;
}

Reply AccessPoint::answer(const Query& q) {
  std::lock_guard lock(world_.mutex);
  const auto it = world_.setupDevices.find(deviceId_);
  if (it == world_.setupDevices.end()) return Reply::refused();
  SetupDevice& d = it->second;
  const std::string actionName = q.value("accion");
  if (actionName == "redes") {
    std::string body = "#";
    for (const std::string& n : d.networks) body += n + ",";
    return Reply::text(body);
  }
  if (actionName != "config") return Reply::refused();
  char flag = 'i';
  if (!d.configured) {
    const std::string user = q.value("user");
    const std::string pass = q.value("newpass");
    // The query form lets these be empty, so they are tested here, before any field of the device
    // changes.
    if (user.empty() || pass.empty()) return Reply::refused();
    d.user = user;
    d.password = pass;
    d.zone = q.value("zona").empty() ? "Casa" : cleanZone(q.value("zona"));
    d.configured = true;
    flag = 'n';
  }
  // Runs for both flags, so a repeated configuration replaces the network but not user, password
  // or zone.
  d.wifiSent = true;
  d.wifi = q.value("wificasa");
  d.wifiPassword = q.value("newpasscasa");
  return Reply::text("#" + d.id + "," + d.user + "," + d.password + "," + d.zone + "," + flag + ",");
}
