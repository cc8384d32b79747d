#pragma once
// One recorded report of a device, the unit of statistics and consumption.
#include <ctime>

struct Sample {
  std::time_t t = 0;
  double value = 0;   // temperature ºC, opening %, or draw W
  double target = 0;  // target in force
  bool on = false;    // output on / motor moving
  double power = 0;   // W
  double energy = 0;  // Wh drawn since the previous sample
};
