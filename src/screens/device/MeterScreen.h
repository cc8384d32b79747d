#pragma once
// The current meter screen (`funcionesmedidor`): the selected meter's name and
// connection, the month's consumption against the monthly target as a bar, the
// month's forecast at the pace so far, the instantaneous consumption in large digits, and the home's meters as a table
// with their consumptions. It changes nothing on the device. The month's values
// belong to the home they were fetched for: when the current home changes they
// are cleared.
#include <cstdint>

#include "core/Datos.h"
#include "screens/device/DeviceScreen.h"
#include "shell/DeviceList.h"

namespace zelvo {

struct Context;
struct DeviceScreenState;

class MeterScreen : public DeviceScreen {
 public:
  MeterScreen(Context& ctx, DeviceScreenState& dev);
  void cargar_principal_medidor();
  void actualizavalorespantalla_medidor();
  void refreshValues() override { actualizavalorespantalla_medidor(); }
  // No meter in the home: the thermostat screen instead.
  void noDevices() override;
  void requestStatus() override;

  static constexpr float kBarX = 30, kBarW = 660, kBarH = 80;

 private:
  void onBuilt() override;
  void tick() override;
  bool rebuildBase() const override { return true; }
  void drawBase() override;
  void redrawStatus() override;
  void drawDeviceList() override;

  float panelTop() const;
  float panelHeight() const;
  void checkHome();
  void drawMonthly(float top);
  // The month's forecast: a mark on the bar and its line, orange past the target.
  void drawForecast(float barY, float lineY);
  void drawInstant(float top, float bottom);
  float drawHeader(rt::Obj group, float top);
  void drawDeviceRow(rt::Obj row, const Record& f, size_t position, float height, bool open);
  void selectRow(const Record& fields);

  DeviceList table_;
  Text consumptionHome_;  // the home whose month values `datos` holds
  float panel_ = 225, panelHeight_ = 640;
  float columns_[4] = {8, 150, 300, 450};  // table columns, from the header's words
  float tableTextSize_ = 22;
  rt::Obj statusGroup_;
};

}  // namespace zelvo
