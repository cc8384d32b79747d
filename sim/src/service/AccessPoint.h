#pragma once
// The web page of a device in set-up mode, on a loopback port of its own:
// "/?accion=redes" lists the networks it sees ("#", each name + ","), and
// "/?accion=config&user=&newpass=&zona=&wificasa=&newpasscasa=" gives it an
// account, a zone and the home network. A new device takes them and answers
// "#id,user,password,zone,n,"; one already configured keeps its account and
// zone and answers the same with "i". Either way it keeps the home network's
// name and password it was sent last. Once configured and on its home network
// (World::JoinRule), the device joins its account on the service (it shows in
// the account's device types and status replies) when the service knows the
// account.
#include <string>

#include "server/Router.h"
#include "world/World.h"

class AccessPoint {
 public:
  AccessPoint(World& world, std::string deviceId) : world_(world), deviceId_(std::move(deviceId)) {}
  void install(Router& router);

  Reply page(const Query& q);

 private:
  Reply answer(const Query& q);

  World& world_;
  std::string deviceId_;
};
