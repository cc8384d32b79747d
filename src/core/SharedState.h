#pragma once
// The core's operations on `datos` and `g`, as the shell and the screens reach them:
// they see the shared state read-only (`Context`) and change it only through this
// object, the service calls, the store and the notices. It holds the writable
// references the composition root hands it; each operation keeps the fields it
// changes consistent with one another (the rules live in Selections, DeviceState,
// Debounce and Resets, which the service and the store call directly).
#include <cstdint>
#include <string>

#include "core/Datos.h"
#include "core/Debounce.h"
#include "core/DeviceState.h"
#include "core/DeviceTable.h"
#include "core/Log.h"
#include "core/Selections.h"
#include "runtime/Touch.h"

namespace rt {
class Preferences;
}

namespace zelvo {

class SharedState {
 public:
  SharedState(Datos& datos, Globals& g, Log& log) : d_(datos), g_(g), log_(log) {}

  // What the user has chosen to see.
  void selectHomeSection(HomeSection section);
  // The tab kept is one of the selected type's tabs, else its first.
  void settleSettingsTab();
  void selectSettingsTab(const SettingsTab& tab);
  void selectDeviceType(const DeviceType& type);

  // The device screens' pending changes (DeviceState).
  bool beginTargetChange(double target, TargetMode mode = TargetMode::Keep);
  ModeChangeStart beginModeChange(const std::string& mode);
  void clearPendingChange();
  void enterDeviceScreen();
  void leaveDeviceScreen();
  bool takeZoneChange();

  // The touch debounce (Debounce).
  bool acceptTouch(const rt::TouchEvent& e, int64_t delayMs = 100, TouchPhase phase = TouchPhase::Ended);
  // `e` becomes the last accepted touch, `agoMs` before its own time.
  void markTouch(const rt::TouchEvent& e, int64_t agoMs = 0);

  // The resets (Resets).
  void resetForStart(const rt::Preferences& prefs);
  void resetProfiles();
  void inicializar_variables_cambio_de_tipo();
  // A swipe to `type`: the device screen of `type` is the one to show, and nothing
  // of the type left (its selected device, reading and settings) stays.
  void switchDeviceType(const DeviceType& type);
  void leaveHome();
  void clearAccount();

 private:
  Datos& d_;
  Globals& g_;
  Log& log_;
};

}  // namespace zelvo
