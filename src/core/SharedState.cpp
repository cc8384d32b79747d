/*
 * Forwards the calls of the shell and the screens to free functions in zelvo, adding the
 * references held here, so the rules stay in those functions and callers need no writable access.
 * Results come back unchanged. Only switchDeviceType joins two operations.
 */
#include "core/SharedState.h"

#include "core/Resets.h"

namespace zelvo {

// The zelvo:: qualifier is needed: inside the class the bare name finds the member, which hides
// the free function.
void SharedState::selectHomeSection(HomeSection section) { zelvo::selectHomeSection(d_, section); }
void SharedState::settleSettingsTab() { zelvo::settleSettingsTab(d_); }
void SharedState::selectSettingsTab(const SettingsTab& tab) { zelvo::selectSettingsTab(d_, tab); }
void SharedState::selectDeviceType(const DeviceType& type) { zelvo::selectDeviceType(d_, type); }

bool SharedState::beginTargetChange(double target, TargetMode mode) {
  return zelvo::beginTargetChange(d_, g_, target, mode);
}
ModeChangeStart SharedState::beginModeChange(const std::string& mode) { return zelvo::beginModeChange(d_, g_, mode); }
void SharedState::clearPendingChange() { zelvo::clearPendingChange(d_); }
void SharedState::enterDeviceScreen() { zelvo::enterDeviceScreen(d_, g_); }
void SharedState::leaveDeviceScreen() { zelvo::leaveDeviceScreen(d_, g_); }
bool SharedState::takeZoneChange() { return zelvo::takeZoneChange(d_); }

bool SharedState::acceptTouch(const rt::TouchEvent& e, int64_t delayMs, TouchPhase phase) {
  return zelvo::acceptTouch(g_, e, delayMs, phase);
}
// The event's own time counts, not the clock's: time 5000 with agoMs 200 marks 4800.
void SharedState::markTouch(const rt::TouchEvent& e, int64_t agoMs) { zelvo::markTouch(g_, e.time - agoMs); }

void SharedState::resetForStart(const rt::Preferences& prefs) { zelvo::resetForStart(d_, g_, log_, prefs); }
void SharedState::resetProfiles() { zelvo::resetProfiles(g_); }
void SharedState::inicializar_variables_cambio_de_tipo() { zelvo::inicializar_variables_cambio_de_tipo(d_, g_, log_); }
// The new position is written last, so nothing the clearing does can override it.
void SharedState::switchDeviceType(const DeviceType& type) {
  zelvo::leaveDeviceType(d_);
  zelvo::selectDeviceType(d_, type);
}
void SharedState::leaveHome() { zelvo::leaveHome(d_); }
void SharedState::clearAccount() { zelvo::clearAccount(d_); }

}  // namespace zelvo
