/*
 * Compares each alerting device's `on` with the value kept from the previous check and words an
 * alert where it flipped.
 */
#include "push/SwitchAlerts.h"

std::optional<std::string> SwitchAlerts::textFor(const Device& d) {
  const DeviceType& type = d.kind();
  if (!type.alertText) return std::nullopt;
  return type.alertText(d);
}

std::vector<SwitchAlert> SwitchAlerts::check(const std::map<std::string, Device>& devices) {
  std::vector<SwitchAlert> out;
  // Forgetting removed devices makes an id that comes back count as first seen.
  for (auto it = lastOn_.begin(); it != lastOn_.end();)
    it = devices.count(it->first) ? std::next(it) : lastOn_.erase(it);
  for (const auto& [id, d] : devices) {
    const DeviceType& type = d.kind();
    if (!type.alertText) continue;
    const auto seen = lastOn_.find(id);
    const bool changed = seen != lastOn_.end() && seen->second != d.on;
    // Stored before the skips below, so a flip while the device is offline is used up and raises
    // no late alert.
    lastOn_[id] = d.on;
    if (!changed || !d.reporting) continue;
    if (d.on && !type.alertOnStart) continue;
    out.push_back({id, type.alertText(d)});
  }
  return out;
}
