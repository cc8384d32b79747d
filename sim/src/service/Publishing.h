#pragma once
// The publish-state endpoint: the service relays the record to the device
// named by the topic "<id>/estado". The device takes it after the publish
// delay (at once when the delay is 0), as a real one does on its own report
// period, and reports then (when it is reporting). "#" when relayed; "&" for
// a wrong account, a device of another account or an unknown one, or a
// record the device refuses (judged against the device as the records still
// on their way will leave it).
#include <chrono>

#include "server/Router.h"
#include "world/World.h"

class Publishing {
 public:
  Publishing(World& world, std::chrono::milliseconds delay) : world_(world), delay_(delay) {}
  void install(Router& router);

  Reply publish(const Query& q);

 private:
  World& world_;
  std::chrono::milliseconds delay_;
};
