#pragma once
// The settings screen (`funcionesajustes`, `ventana` "ajustes"): the selected
// device's settings in three tabs per device type. It does not poll: a check every
// 300 ms waits until the values the device screens' polling left in `datos` are
// there, then draws the tab's blocks once. Steppers and selectors only change the
// shared fields, which "Enviar" sends; switches act at once. The calibration tab
// runs its guided sequence while it is shown.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/Datos.h"
#include "core/Screen.h"
#include "runtime/Scene.h"
#include "runtime/TextFields.h"
#include "runtime/Timers.h"
#include "screens/settings/CalibrationSequence.h"
#include "screens/settings/SettingsRules.h"

namespace zelvo {

struct Context;

class SettingsScreen : public Screen {
 public:
  explicit SettingsScreen(Context& ctx);
  void escenaprincipal() override;
  void borrarescenaprincipal() override;

  // The block check has succeeded and the tab's blocks are drawn.
  bool blocksDrawn() const { return bool(blocks_); }
  const CalibrationSequence& calibrationSequence() const { return calibrationSequence_; }

  static constexpr int64_t kBlockCheckMs = 300;

 private:
  void drawSend();
  void drawTabs();
  void checkBlocks();
  bool valuesReady() const;
  void drawBlocks();

  // Each draws one block from `top` and returns where the next one may start.
  float drawCard(float top, float h);
  float stepper(ajustes::Stepped field, const std::string& title, float top);
  float selector(ajustes::Chosen field, const std::string& title, const std::array<std::string, 3>& lines, float top);
  float drawSwitch(SwitchSetting field, const std::string& title, const std::array<std::string, 2>& lines, float top,
                   int64_t delayMs, void (SettingsScreen::*action)());
  float drawHeatCool(float top);
  float drawActivation(float top);

  void toggleNotifications();
  void sendDimming();
  void sendKeyLock();

  Context& ctx_;
  rt::Obj group_;
  rt::Obj blocks_;  // inside group_; absent until the block check succeeds
  rt::Timer checkTimer_;
  CalibrationSequence calibrationSequence_;
  rt::TextField nameField_;  // the activation block's name
};

}  // namespace zelvo
