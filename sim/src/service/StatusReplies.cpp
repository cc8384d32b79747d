/*
 * Answers a status path by joining the stored records of one account's devices of one type, in
 * creation order.
 */
#include "service/StatusReplies.h"

#include "service/Login.h"

void StatusReplies::install(Router& router) {
  const WireForm login("?&", {{"user"}, {"newpass"}});
  for (const DeviceType& type : deviceTypes())
    router.add(type.statusPath, login, [this, &type](const Query& q) { return reply(q, type); });
}

Reply StatusReplies::reply(const Query& q, const DeviceType& type) {
  if (!loginOk(world_, q)) return Reply::refused();
  std::lock_guard lock(world_.mutex);
  // Counted before the devices are listed: this request may be the one that brings a joining
  // device in, and the reply must then include it.
  world_.countStatusRequest(q.value("user"));
  const auto devices = world_.devicesOf(q.value("user"), type.code);
  if (devices.empty()) return Reply::refused();
  std::string body;
  body.reserve(devices.size() * 160 + 2);
  if (type.statusFramed) body.push_back('#');
  for (const Device* d : devices) body += d->record;
  if (type.statusFramed) body.push_back(kClosing);
  return Reply::text(body);
}
