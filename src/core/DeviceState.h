#pragma once
// The device screens' shared state as it changes: a target or mode change from the
// press to the device's confirmation, what building and leaving a device screen
// clear, and the zone last shown. A target change is `cambiando_temp` 1 with the
// wanted value in `nuevo_tempsel` and its pulse flag `cargando`; a mode change is
// `nuevo_modo` unlike the reported `modo`, with its pulse flag `cargando_modo`.
// Timers, redraws and sends stay with the screens; these only keep the fields true.
#include <string>

#include "core/Datos.h"

namespace zelvo {

// Whether a target change also asks for the manual mode: the answer "SI" to the
// question of the automatic mode (the target record then carries the manual flag;
// the mode itself is not sent).
enum class TargetMode { Keep, Manual };

// A step made the target `target`, to wait for the device. Returns whether its
// pulse flag was down (the caller then starts the pulse).
bool beginTargetChange(Datos& d, Globals& g, double target, TargetMode mode = TargetMode::Keep);

struct ModeChangeStart {
  bool targetDropped = false;  // a target change was waiting: its send and pulse go
  bool pulseIdle = false;      // the mode's pulse flag was down
};
// A mode button asked for `mode`. It replaces a target change still waiting (the
// target record would switch the device back to manual), and the reported target
// becomes the wanted one, so that once the mode is confirmed the target is too.
ModeChangeStart beginModeChange(Datos& d, Globals& g, const std::string& mode);

// Nothing waits: the next status reply takes the reported mode, and the reported
// target confirms itself.
void clearPendingChange(Datos& d);

struct PendingConfirmation {
  bool target = false;           // the target change ended
  bool mode = false;             // the reported mode is the wanted one
  bool modeChangeEnded = false;  // ... and a mode change was pulsing
};
// A status record of the selected device was just taken: the changes it reports end.
PendingConfirmation confirmPendingChanges(Datos& d, Globals& g);

// What the device says of a pending change. `reportWhenSent` is its `fecha` when the
// change went out: while no later report has come, it is silent; after one, the
// reported mode or target may be another than the one sent (set at the device, or
// refused). The mode is judged first: a target waits for its mode. A report of
// the values sent counts as silence: the confirmation ends the change.
enum class PendingAnswer { Silence, OtherMode, OtherTarget };
PendingAnswer pendingAnswer(const Datos& d, const Globals& g, const std::string& reportWhenSent);

// A device screen is being built: no device is selected yet, the settings tab
// starts again and no change waits.
void enterDeviceScreen(Datos& d, Globals& g);

// A device screen is torn down: the pulse flags go down and the next touch passes.
void leaveDeviceScreen(Datos& d, Globals& g);

// Whether the selected zone differs from the one last shown; it becomes the one
// last shown.
bool takeZoneChange(Datos& d);

}  // namespace zelvo
