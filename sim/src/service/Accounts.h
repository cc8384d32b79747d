#pragma once
// Account-level endpoints: the sign-in check, the account's device types,
// removing a device, and registering a device that was configured on its
// access point.
#include "server/Router.h"
#include "world/World.h"

class Accounts {
 public:
  explicit Accounts(World& world) : world_(world) {}
  void install(Router& router);

  Reply check(const Query& q);
  Reply types(const Query& q);
  Reply remove(const Query& q);
  Reply registerDevice(const Query& q);

 private:
  World& world_;
};
