#pragma once
// The thermostat screen (`funcionesprin`): the selected thermostat's name and
// connection, its mode buttons, room and target temperatures with the trend and
// heating state, the four step buttons, and the home's thermostats as a list. Its
// poll tick counts ticks without data and, at the 16th, stops polling and offers
// to link a device.
#include <cstdint>

#include "core/Ventana.h"
#include "screens/device/DeviceScreen.h"
#include "screens/device/ModeButtons.h"
#include "screens/device/PendingChange.h"
#include "shell/DeviceList.h"

namespace zelvo {

struct Context;
struct DeviceScreenState;

class ThermostatScreen : public DeviceScreen, private PendingView {
 public:
  ThermostatScreen(Context& ctx, DeviceScreenState& dev);
  void cargar_principal();
  void actualizavalorespantalla();
  void refreshValues() override { actualizavalorespantalla(); }

  static constexpr float kPanelHeight = 532;

 private:
  void onBuilt() override;
  void warmData() override;
  void tick() override;
  void drawBase() override;
  void redrawStatus() override;
  void drawDeviceList() override;

  void redrawTarget() override;
  void lightMode(const std::string& mode, float alpha) override;
  void clearModes() override;
  std::string_view ownScreen() const override { return ventana::principal; }

  // Top of the central panel: `altura_centro`, held low enough for the name above.
  float panelTop() const;
  void drawControls();
  void drawTemperatures();
  void drawDeviceRow(rt::Obj row, const Record& f, float height, bool open);
  void selectRow(const Record& fields);
  void noDevices();
  void noConnection() override;
  void requestStatus() override;
  std::string targetText(double value) const override;
  std::string modeText(const std::string& mode) const override { return modes_.label(mode); }

  ModeButtons modes_;
  PendingChange pendingChange_;
  DeviceList list_;
  float panel_ = 275;  // panel top of the last base
  rt::Obj controls_, statusGroup_, temperatures_;
};

}  // namespace zelvo
