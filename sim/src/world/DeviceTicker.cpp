/*
 * Runs a background thread that wakes every kTickMs, measures the real time passed and calls
 * step() under the world's lock. A step first applies due publishes and joins, then advances,
 * reports and samples the devices, then adds due activations, and ends with the hook. mutex_
 * guards only stopping_ and is taken before the world's lock.
 */
#include "world/DeviceTicker.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "devices/DeviceModel.h"

void DeviceTicker::start() {
  thread_ = std::thread([this] {
    auto last = std::chrono::steady_clock::now();
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, std::chrono::milliseconds(kTickMs), [this] { return stopping_; })) {
      const auto now = std::chrono::steady_clock::now();
      const double dt = std::chrono::duration<double>(now - last).count();
      // Set before the step runs, so a tick that throws does not have its time counted again in
      // the next one.
      last = now;
      std::lock_guard worldLock(world_.mutex);
      try {
        step(dt);
      } catch (const std::exception& e) {
        // A failed write (disk full, locked file) costs this tick only.
        std::fprintf(stderr, "zelvo-sim: device tick: %s\n", e.what());
      }
    }
  });
}

// Do not call this with the world's lock held: the thread may be waiting for that lock, and the
// join would never end. A second call is harmless, since the thread is no longer joinable.
void DeviceTicker::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void DeviceTicker::step(double dtReal) {
  world_.applyDuePublishes(std::chrono::steady_clock::now());
  world_.joinDue(std::chrono::steady_clock::now());
  const std::time_t realNow = world_.clock.realNow();
  const std::time_t deviceNow = world_.clock.deviceNow();
  double left = world_.clock.deviceSeconds(dtReal);
  for (auto& [id, d] : world_.devices) {
    const Programme& p = world_.programmeOf(d);
    // Long steps (high speed) go in pieces so the hysteresis still bites.
    for (double rest = left; rest > 0; rest -= 30) DeviceModel::advance(d, p, deviceNow, std::min(rest, 30.0));
    // A silent device still advances above, but neither reports nor records samples.
    if (!d.reporting) continue;
    if (realNow - d.lastReport >= kReportSeconds) {
      DeviceModel::report(d, realNow);
      world_.store.saveDevice(d);
    }
    if (realNow - d.lastSample >= kSampleSeconds) {
      const Sample s{realNow, d.reportedValue, d.target, d.on, d.power, d.energySinceSample};
      world_.samples[d.id].push_back(s);
      world_.store.addSamples(d.id, {s});
      d.energySinceSample = 0;
      d.lastSample = realNow;
      world_.store.saveDevice(d);
    }
  }
  auto& due = world_.activations;
  for (auto it = due.begin(); it != due.end();) {
    if (it->dueReal <= realNow) {
      // Added after the device loop, so a new device is first advanced by the next tick.
      world_.addDevice(it->owner, it->type, it->zone);
      it = due.erase(it);
    } else {
      ++it;
    }
  }
  if (afterStep_) afterStep_(world_);
}
