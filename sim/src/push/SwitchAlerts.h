#pragma once
// Watches the devices' outputs and words the push alerts: a thermostat's output
// switching on or off ("Salón: calefacción encendida", "... refrigeración
// apagada" when cooling) and a blinds controller reaching its target (motor
// stopping: "Dormitorio: persiana al 40%"). A device seen for the first time is
// only remembered; a device that does not report (offline) tells nobody, but
// its state is still followed. Meters send none. The texts and which changes
// are news are the types' own (devices/DeviceTypes.h).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "devices/Device.h"

struct SwitchAlert {
  std::string deviceId;
  std::string text;
};

class SwitchAlerts {
 public:
  // The alerts since the last call; with the world's lock held.
  std::vector<SwitchAlert> check(const std::map<std::string, Device>& devices);

  // The alert the device's state reads as now; none for a type that sends none.
  static std::optional<std::string> textFor(const Device& d);

 private:
  std::map<std::string, bool> lastOn_;
};
