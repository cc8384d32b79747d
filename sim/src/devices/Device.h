#pragma once
// One simulated device: what it is right now (its physical state and
// settings) and what the service last heard from it (the status record of its
// last report). The service answers status requests from the latter only, so
// a device that stops reporting is seen with its old values and old times.
#include <array>
#include <ctime>
#include <string>

#include "devices/DeviceTypes.h"

struct Device {
  std::string id;
  std::string owner;
  std::string type = kThermostat;
  std::string zone;
  long seq = 0;  // creation order: the order of records in replies

  // Live state. `value` is the room temperature (ºC), the opening (%) or the
  // meter's raw instantaneous draw (W) before its zero point.
  double value = 20;
  double manualTarget = 21;  // target of manual mode; a meter's monthly target
  double target = 21;        // target in force now
  bool on = false;           // thermostat output, blinds motor moving
  std::string mode = "MANUAL";
  std::string presence = "0";
  double histe = 0.5;
  double tempmin = 7;
  double diferencial = 0;
  std::string atenuar = "NO";
  std::array<int, 4> colors{1, 2, 3, 4};
  int fondo = 1;
  std::string calref = "C";
  std::string keyLock = "NO";
  double zeroOffset = 0;     // meter: reading taken as zero by "c0"
  bool calibrating = false;  // blinds: between "cini" and "cfin"
  double power = 0;          // W drawn now
  bool reporting = true;

  // Last report as the service keeps it.
  std::string record;  // status record, every field followed by ","
  std::string fecha;
  std::string lastDataDate;
  char trend = 'S';
  double reportedValue = 0;
  std::time_t lastReport = 0;
  std::time_t lastSample = 0;
  double energySinceSample = 0;  // Wh drawn since the last recorded sample

  // The last publish-state record sent to the device's topic, as received,
  // and what became of it: "pending" until the device takes it, "taken", or
  // "refused" by the device. Kept in memory only.
  std::string lastPublish;
  std::string lastPublishState;
  long lastPublishSeq = 0;

  // The row of its type, which was checked where the device came in.
  const DeviceType& kind() const { return deviceType(type); }
  // The main value as reported: a meter's draw above its zero point.
  double shownValue() const;
};
