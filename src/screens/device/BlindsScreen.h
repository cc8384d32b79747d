#pragma once
// The blinds controller screen (`funcionespersi`): the selected controller's name
// and connection, its mode buttons ("SemiAuto" only shows the semi-automatic
// mode), the window with its slats drawn down as far as the blind is closed, the
// step bar beside it, the current and target openings, and the home's controllers
// as a list. It polls in every orientation: the canvas is always drawn upright,
// and a phone lying flat or turned would otherwise show a screen that never loads.
#include <cstdint>

#include "core/Ventana.h"
#include "screens/device/DeviceScreen.h"
#include "screens/device/ModeButtons.h"
#include "screens/device/PendingChange.h"
#include "shell/DeviceList.h"

namespace zelvo {

struct Context;
struct DeviceScreenState;

class BlindsScreen : public DeviceScreen, private PendingView {
 public:
  BlindsScreen(Context& ctx, DeviceScreenState& dev);
  void cargar_principal_persi();
  void actualizavalorespantalla_persi();
  void refreshValues() override { actualizavalorespantalla_persi(); }
  // No blinds controller in the home: the question that leads to linking one.
  void noDevices() override;
  void requestStatus() override;
  std::string targetText(double value) const override;
  std::string modeText(const std::string& mode) const override { return modes_.label(mode); }

  // The window picture and its slats.
  static constexpr float kWindowX = 210, kWindowW = 420, kWindowH = 500, kSlatH = 46;

 private:
  void onBuilt() override;
  void tick() override;
  void drawBase() override;
  void redrawStatus() override;
  void drawDeviceList() override;

  void redrawTarget() override;
  void lightMode(const std::string& mode, float alpha) override;
  void clearModes() override;
  std::string_view ownScreen() const override { return ventana::persi; }

  float blockTop() const;
  float windowTop() const { return block_ + 90; }
  void drawControls();
  void drawOpenings();
  void drawDeviceRow(rt::Obj row, const Record& f, float height, bool open);
  void selectRow(const Record& fields);

  ModeButtons modes_;
  PendingChange pendingChange_;
  DeviceList list_;
  float block_ = 265;  // top of the central block of the last base
  rt::Obj controls_, statusGroup_, openings_;
};

}  // namespace zelvo
