#pragma once
// The target and mode changes of the thermostat and blinds screens, from the press
// to the device's confirmation. A step shows the new target at once, greyed and
// pulsing, and sends it 1000 ms after the last press, so quick presses make one
// record; a mode press sends at once and pulses the requested button. Both wait
// for a status reply that reports them (the status parse ends them); the pulse
// timers run only while something is pending.
//
// Two points go beyond the plain rules, so that what the user sees is what is
// sent: a step starts from the pending target only while a target change is
// pending (otherwise from the target on screen), and a mode press replaces a
// target change not yet confirmed (its send is dropped, since the target record
// would switch the device back to manual).
#include <string>
#include <string_view>

#include "core/DeviceState.h"
#include "runtime/Touch.h"

namespace zelvo {

struct Context;
struct DeviceScreenState;

// What a screen redraws for the pending changes.
class PendingView {
 public:
  virtual ~PendingView() = default;
  virtual void redrawTarget() = 0;  // the block that shows the target
  virtual void lightMode(const std::string& mode, float alpha) = 0;
  virtual void clearModes() = 0;
  virtual std::string_view ownScreen() const = 0;
};

struct StepRule {
  int decimals = 2;  // rounding of the new target
  double lo = 1, hi = 50;
};

class PendingChange {
 public:
  PendingChange(Context& ctx, DeviceScreenState& dev, PendingView& view, StepRule rule);

  // A touch that ended on a step button.
  void stepPressed(double step, const rt::TouchEvent& e);
  // A touch that ended on a mode button that reacts.
  void modePressed(const std::string& mode, const rt::TouchEvent& e);

  // The pulse alpha to draw with, 0 to 1.
  float pulseAlpha() const;

 private:
  void apply(double step, TargetMode mode = TargetMode::Keep);
  void targetPulse();
  void modePulse();
  void alphaStep();

  Context& ctx_;
  DeviceScreenState& dev_;
  PendingView& view_;
  StepRule rule_;
  std::string targetDevice_;  // the device whose target is being changed
};

}  // namespace zelvo
