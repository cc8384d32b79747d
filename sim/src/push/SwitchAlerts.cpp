/*
 * Compares each device's output with the state remembered from the previous check() and words an
 * alert for a change. The memory is updated before the reporting test, so a switch made while a
 * device is offline is absorbed and not announced when it returns.
 */
#include "push/SwitchAlerts.h"

#include <cmath>

std::string SwitchAlerts::textFor(const Device& d) {
  if (d.isBlinds()) {
    const std::string zone = d.zone.empty() ? "Persiana" : d.zone;
    return zone + ": persiana al " + std::to_string(static_cast<int>(std::lround(d.value))) + "%";
  }
  const std::string zone = d.zone.empty() ? "Termostato" : d.zone;
  const std::string what = d.calref == "R" ? "refrigeración" : "calefacción";
  return zone + ": " + what + (d.on ? " encendida" : " apagada");
}

std::vector<SwitchAlert> SwitchAlerts::check(const std::map<std::string, Device>& devices) {
  std::vector<SwitchAlert> out;
  // Forgets removed devices, so an id that comes back counts as seen for the first time.
  for (auto it = lastOn_.begin(); it != lastOn_.end();)
    it = devices.count(it->first) ? std::next(it) : lastOn_.erase(it);
  for (const auto& [id, d] : devices) {
    if (d.isMeter()) continue;
    const auto seen = lastOn_.find(id);
    const bool changed = seen != lastOn_.end() && seen->second != d.on;
    lastOn_[id] = d.on;
    if (!changed || !d.reporting) continue;
    // A blinds motor starting is no news; arriving is.
    if (d.isBlinds() && d.on) continue;
    out.push_back({id, textFor(d)});
  }
  return out;
}
