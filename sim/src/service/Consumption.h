#pragma once
// A meter's consumption endpoints: the energy drawn over a range, summed
// from the recorded samples, in kWh ("#" and the number), and setting the
// monthly consumption target (status field 4).
#include "server/Router.h"
#include "world/World.h"

class Consumption {
 public:
  explicit Consumption(World& world) : world_(world) {}
  void install(Router& router);

  Reply accumulated(const Query& q);
  Reply setMonthlyTarget(const Query& q);

 private:
  World& world_;
};
