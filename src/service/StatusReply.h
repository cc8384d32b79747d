#pragma once
// What a status reply does to the shared state, without timers or screens: the
// fields into `result`, the record count and device ids, the selected device's
// record taken into `datos`, `zonas`, `altura_centro`, and the confirmation of
// pending changes. The caller cancels the pulse timers and redraws by the outcome.
// A record shorter than its type's length, or with an empty id, is never taken.
#include <cstddef>
#include <string>

#include "core/Datos.h"
#include "core/DeviceTable.h"

namespace zelvo {

// The fields per device of a kind's status reply (23 for a thermostat, 12 for the others).
inline size_t recordLength(DeviceKind kind) { return deviceType(kind).recordLength; }

// A thermostat data reply without its "#" and its one extra last character.
std::string thermostatFields(const std::string& reply);

struct StatusOutcome {
  size_t records = 0;            // complete records in the reply
  bool taken = false;            // a record with the selected id was taken
  bool targetConfirmed = false;  // cancel the target pulse, redraw
  bool modeConfirmed = false;    // cancel the mode pulse
  bool modeChangeEnded = false;  // a requested mode was reported: redraw
};

// `fields`: records from the first character, every field followed by ",";
// what follows the last "," is not a field.
StatusOutcome applyStatusFields(const std::string& fields, DeviceKind kind, Datos& d, Globals& g);

}  // namespace zelvo
