/*
 * Answers a statistics request by scanning one device's recorded samples once and printing sixteen
 * fields in a fixed order. install binds summary to the path of each device type; summary checks
 * the login, the range, the device and its samples, stopping at the first check that fails. fields
 * then does the arithmetic, which needs at least one sample, and durationText writes the readable
 * times.
 */
#include "service/Statistics.h"

#include <algorithm>

#include "server/ValueRules.h"
#include "service/Login.h"
#include "text/LocalTime.h"
#include "text/NumberText.h"

namespace {
// A gap longer than this between two samples is time the device was not
// reporting; it counts neither as on nor as off.
constexpr long kMaxGapSeconds = 15 * 60;
}  // namespace

void Statistics::install(Router& router) {
  using namespace ValueRules;
  // The handlers hold this object and a row of deviceTypes() by reference, so both must outlive
  // the routes.
  const WireForm form("?&", {{"user"}, {"newpass"}, {"idzelvo"}, {"inicio", rangeStamp()}, {"fin", rangeStamp()}});
  for (const DeviceType& type : deviceTypes())
    router.add(type.statisticsPath, form, [this, &type](const Query& q) { return summary(q, type); });
}

// Drops leftover seconds and leading zero units: 93784 s is 1563 whole minutes, so "1d 2h 3min",
// and 59 s is "0min".
std::string Statistics::durationText(long seconds) {
  const long minutes = seconds / 60;
  const long days = minutes / 1440;
  const long hours = minutes % 1440 / 60;
  if (days > 0)
    return std::to_string(days) + "d " + std::to_string(hours) + "h " + std::to_string(minutes % 60) + "min";
  if (hours > 0) return std::to_string(hours) + "h " + std::to_string(minutes % 60) + "min";
  return std::to_string(minutes) + "min";
}

std::array<std::string, 16> Statistics::fields(const DeviceType& type, std::span<const Sample> samples,
                                               const SampleRange& range) {
  const int decimals = type.statisticsDecimals;
  // The strict comparisons below keep the earliest sample when several share the maximum or the
  // minimum.
  const Sample* hi = &samples.front();
  const Sample* lo = &samples.front();
  double sum = 0;
  double maxTarget = samples.front().target, minTarget = samples.front().target;
  double maxPower = samples.front().power, minPower = samples.front().power;
  long ons = 0, offs = 0, onSeconds = 0, offSeconds = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const Sample& s = samples[i];
    if (s.value > hi->value) hi = &s;
    if (s.value < lo->value) lo = &s;
    sum += s.value;
    maxTarget = std::max(maxTarget, s.target);
    minTarget = std::min(minTarget, s.target);
    maxPower = std::max(maxPower, s.power);
    minPower = std::min(minPower, s.power);
    if (i > 0) {
      const Sample& prev = samples[i - 1];
      if (s.on && !prev.on) ++ons;
      if (!s.on && prev.on) ++offs;
      const long gap = static_cast<long>(s.t - prev.t);
      // The stretch between two samples belongs to the state at its start. With on at 0 s, off at
      // 60 s and on at 1060 s, the on time is 60 s and the 1000 s gap counts for neither, though
      // both switches were counted above.
      if (gap <= kMaxGapSeconds) (prev.on ? onSeconds : offSeconds) += gap;
    }
  }
  const bool switching = type.switching;
  const double mean = sum / static_cast<double>(samples.size());
  return {NumberText::format(hi->value, decimals),
          "el " + LocalTime::shortText(hi->t),
          NumberText::format(lo->value, decimals),
          "el " + LocalTime::shortText(lo->t),
          NumberText::format(mean, 1),
          switching ? std::to_string(ons) : "0",
          switching ? std::to_string(offs) : "0",
          switching ? durationText(onSeconds) : "0min",
          switching ? durationText(offSeconds) : "0min",
          switching ? std::to_string(onSeconds) : "0",
          switching ? std::to_string(offSeconds) : "0",
          "Del " + LocalTime::longText(range.from) + " al " + LocalTime::longText(range.to),
          NumberText::format(maxTarget, 1),
          NumberText::format(minTarget, 1),
          NumberText::format(maxPower, 0),
          NumberText::format(minPower, 0)};
}

Reply Statistics::summary(const Query& q, const DeviceType& type) {
  if (!loginOk(world_, q)) return Reply::refused();
  auto range = SampleRange::fromQuery(q, true);
  if (!range) return Reply::refused();
  // Taken after the login check because World::authenticate locks this same non-recursive mutex,
  // and held to the end because the device and samples belong to the world.
  std::lock_guard lock(world_.mutex);
  range = range->until(world_.clock.realNow());
  const Device* d = world_.ownedDevice(q.value("user"), q.value("idzelvo"));
  if (!d) return Reply::refused();
  if (strict_ && d->type != type.code)
    return Reply::malformed("the device is not of this path's type " + std::string(type.code));
  const auto samples = range->of(world_.samples[d->id]);
  if (samples.empty()) return Reply::refused();
  std::string body = "#" + d->id + ",";
  for (const std::string& f : fields(d->kind(), samples, *range)) {
    body += f;
    body.push_back(',');
  }
  return Reply::text(body);
}
