#pragma once
// Statistics summaries over a range, from the recorded samples: "#", the
// device id and ",", then sixteen fields each followed by ",": maximum and a
// text on when it was, minimum and its text, mean, then for a thermostat the
// times switched on and off, the time on and off as text and in seconds,
// then a subtitle, the highest and lowest target and the highest and lowest
// draw. "&" when refused or when no sample falls in the range. Each of the
// three paths belongs to one device type.
#include <array>
#include <span>
#include <string>

#include "devices/Sample.h"
#include "server/Router.h"
#include "service/SampleRange.h"
#include "world/World.h"

class Statistics {
 public:
  // Strict: a path serves only its own device type.
  Statistics(World& world, bool strict) : world_(world), strict_(strict) {}
  void install(Router& router);

  Reply summary(const Query& q, const DeviceType& type);

  // The sixteen fields for samples of a device type (not empty).
  static std::array<std::string, 16> fields(const DeviceType& type, std::span<const Sample> samples,
                                            const SampleRange& range);
  static std::string durationText(long seconds);

 private:
  World& world_;
  bool strict_;
};
