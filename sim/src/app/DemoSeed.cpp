#include "app/DemoSeed.h"

#include "devices/DeviceModel.h"

namespace {

constexpr long kWeek = 7L * 24 * 3600;
constexpr long kSampleStep = 300;
constexpr int kSubSteps = 10;

// Runs the device through the past week, one sample every five minutes.
void history(World& world, Device& d, std::time_t now) {
  const Programme& p = world.programmeOf(d);
  std::vector<Sample> out;
  out.reserve(kWeek / kSampleStep + 1);
  d.energySinceSample = 0;
  // Both ends count, so a week gives 604800 / 300 + 1 = 2017 samples and out.back() below has an
  // element to read.
  for (std::time_t t = now - kWeek; t <= now; t += kSampleStep) {
    // Ten steps of 30 s, the last ending exactly at t. The thermostat output switches only between
    // steps, so one 300 s step would blur its cycles.
    for (int i = 1; i <= kSubSteps; ++i)
      DeviceModel::advance(d, p, t - kSampleStep + i * kSampleStep / kSubSteps,
                           static_cast<double>(kSampleStep) / kSubSteps);
    DeviceModel::report(d, t);
    out.push_back({t, d.reportedValue, d.target, d.on, d.power, d.energySinceSample});
    // Each sample carries only the energy of its own five minutes.
    d.energySinceSample = 0;
  }
  d.lastSample = out.back().t;
  world.samples[d.id] = out;
  world.store.addSamples(d.id, out);
}

}  // namespace

namespace DemoSeed {

bool seed(World& world, const std::string& user, const std::string& password) {
  if (!world.createAccount(user, password)) return false;
  std::lock_guard lock(world.mutex);
  const std::time_t now = world.clock.realNow();
  std::string first;
  for (const DeviceType& type : deviceTypes()) {
    for (const DemoDevice& plan : type.demo) {
      Device& d = world.addDevice(user, type.code, plan.zone);
      d.mode = plan.mode;
      d.manualTarget = plan.target;
      if (plan.value) d.value = *plan.value;
      if (first.empty()) first = d.id;
      history(world, d, now);
      world.settleAndReport(d);
    }
  }
  // A message about the boiler, on the first device seeded: the first row is the thermostat.
  world.store.addMessage(first, "Revisión anual", "¿Quiere que un técnico revise su caldera este mes?");
  return true;
}

}  // namespace DemoSeed
