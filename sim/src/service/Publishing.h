#pragma once
// The publish-state endpoint: the service relays the record to the device
// named by the topic "<id>/estado", which applies it and reports at once
// (when it is reporting). "#" when taken; "&" for a wrong account, a device
// of another account or an unknown one, a topic of another form, or a record
// the device refuses.
#include "server/Router.h"
#include "world/World.h"

class Publishing {
public:
  explicit Publishing(World& world) : world_(world) {}
  void install(Router& router);

  Reply publish(const Query& q);

private:
  World& world_;
};
