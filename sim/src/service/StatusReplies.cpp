/*
 * Serves the status paths by joining the stored records of the account's devices of one type. The
 * login is checked first, without the world's lock; counting the request and reading the devices
 * then happen under it.
 */
#include "service/StatusReplies.h"

#include "service/Login.h"

void StatusReplies::install(Router& router) {
  const WireForm login("?&", {{"user"}, {"newpass"}});
  router.add("/zelvo/php/datos_to_app_zelvohiste.php", login, [this](const Query& q) { return reply(q, kThermostat); });
  router.add("/zelvo/php/datos_to_app_persi.php", login, [this](const Query& q) { return reply(q, kBlinds); });
  router.add("/zelvo/php/datos_to_app_medidor.php", login, [this](const Query& q) { return reply(q, kMeter); });
}

Reply StatusReplies::reply(const Query& q, const char* type) {
  if (!loginOk(world_, q)) return Reply::refused();
  std::lock_guard lock(world_.mutex);
  // Counted before the device lookup, so a request that finds no device counts too.
  world_.countStatusRequest(q.value("user"));
  const auto devices = world_.devicesOf(q.value("user"), type);
  if (devices.empty()) return Reply::refused();
  // string_view compares the characters, not the pointers.
  const bool thermostat = std::string_view(type) == kThermostat;
  std::string body;
  // 160 is only a size estimate per record; the 2 leaves room for the opening and closing
  // characters.
  body.reserve(devices.size() * 160 + 2);
  if (thermostat) body.push_back('#');
  for (const Device* d : devices) body += d->record;
  if (thermostat) body.push_back(kClosing);
  return Reply::text(body);
}
