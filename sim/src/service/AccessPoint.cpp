#include "service/AccessPoint.h"

void AccessPoint::install(Router& router) {
  router.add("/", [this](const Query& q) { return page(q); });
}

Reply AccessPoint::page(const Query& q) {
  std::lock_guard lock(world_.mutex);
  const auto it = world_.setupDevices.find(deviceId_);
  if (it == world_.setupDevices.end()) return Reply::refused();
  SetupDevice& d = it->second;
  const std::string accion = q.value("accion");
  if (accion == "redes") {
    std::string body = "#";
    for (const std::string& n : d.networks) body += n + ",";
    return Reply::text(body);
  }
  if (accion != "config") return Reply::refused();
  char flag = 'i';
  if (!d.configured) {
    const std::string user = q.value("user");
    const std::string pass = q.value("newpass");
    if (user.empty() || pass.empty()) return Reply::refused();
    d.user = user;
    d.password = pass;
    d.zone = q.value("zona").empty() ? "Casa" : cleanZone(q.value("zona"));
    d.configured = true;
    flag = 'n';
  }
  d.wifi = q.value("wificasa");
  return Reply::text("#" + d.id + "," + d.user + "," + d.password + "," + d.zone + "," + flag + ",");
}
