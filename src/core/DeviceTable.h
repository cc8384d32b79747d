#pragma once
// The device types, one row each: the code the service gives, the screen, the
// status poll, the place in the swipe order, the help image, the settings tabs,
// the statistics and graph pages and the programme rules. Every decision that
// depends on a device's type reads its row; a type not in the table has none of
// these (no screen, no tabs, no graph). The screen classes themselves are made by
// the composition root, which knows them (app/App.cpp). The compiler holds the
// table: a row per kind, unique codes, screens and swipe places from 1, and every
// field of a row set.
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "core/Ventana.h"

namespace zelvo {

enum class DeviceKind { Thermostat, Blinds, Meter };

// Each kind once, by a switch: a kind added to the enum and not here fails to
// compile (-Werror=switch), and the count below then no longer fits.
constexpr int kindNumber(DeviceKind kind) {
  switch (kind) {
    case DeviceKind::Thermostat:
      return 0;
    case DeviceKind::Blinds:
      return 1;
    case DeviceKind::Meter:
      return 2;
  }
  return -1;
}
inline constexpr int kDeviceKindCount = 3;
static_assert(kindNumber(static_cast<DeviceKind>(kDeviceKindCount)) == -1, "a kind beyond kDeviceKindCount");

// The fields of the longest status record, a thermostat's: `Datos` has a field for each.
inline constexpr size_t kStatusRecordFields = 23;

// A settings tab: the label drawn on the tab bar and the value it keeps in `tipo_ajuste`.
struct SettingsTab {
  const char* label;
  const char* value;
};

// The profile editor's kind of value: a temperature or an opening.
enum class ProfileKind { Thermostat, Blinds };

// The guided calibration a type offers in its "calibrar" tab.
enum class CalibrationKind { None, Blinds, Meter };

// The statistics screen's summary of a type's period.
enum class StatisticsSummary { Temperature, Travel, Consumption };

struct DeviceType {
  DeviceKind kind;
  std::string_view code;     // as the device-types reply and `tipo_de_dispostivo` give it
  std::string_view ventana;  // its screen
  int position;              // place in the swipe order and in `pos_ventana`, from 1
  std::string_view statusPath;
  size_t recordLength;  // fields per device in the status reply
  // `altura_centro` for n devices: 310 - centreStep * n - centreLift.
  double centreStep, centreLift;
  std::string_view helpImage;  // the help overlay of its screen; "" for none
  std::span<const SettingsTab> settingsTabs;
  bool thermostatSettings;  // hysteresis, differential and the rest, published in the settings record
  bool consumptionTarget;   // the settings' "Enviar" sends the monthly consumption target
  CalibrationKind calibration;
  std::string_view statisticsPath;  // the period summary
  StatisticsSummary statisticsSummary;
  std::string_view graphPath;
  float graphTop;  // the graph page's top edge on the canvas
  bool graphTall;  // the thermostat's graph: sized from the canvas above its top edge, and shown in landscape too
  std::string_view programmeUnit;                 // after a programme value; "" leaves the screen's as it was
  std::optional<ProfileKind> profile;             // absent: by the selected device's type
  std::optional<std::string_view> programmeMode;  // absent: the device's `calref`
};

namespace device_table {
inline constexpr SettingsTab kThermostatTabs[] = {
    {"Temperatura", "temperatura"}, {"Diseño", "grafico"}, {"Otros", "otros"}};
inline constexpr SettingsTab kBlindsTabs[] = {{"Persiana", "persiana"}, {"Calibrar", "calibrar"}, {"Otros", "otros"}};
inline constexpr SettingsTab kMeterTabs[] = {{"Consumos", "medidor"}, {"Calibrar", "calibrar"}, {"Otros", "otros"}};
}  // namespace device_table

// A row that leaves a field out does not compile (GCC; clang does not check
// designated initializers).
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wmissing-field-initializers"
inline constexpr DeviceType kDeviceTypes[] = {
    {.kind = DeviceKind::Thermostat,
     .code = "ZELVO",
     .ventana = ventana::principal,
     .position = 1,
     .statusPath = "/zelvo/php/datos_to_app_zelvohiste.php",
     .recordLength = kStatusRecordFields,
     .centreStep = 35,
     .centreLift = 0,
     .helpImage = "images/desc_pantalla_principal.png",
     .settingsTabs = device_table::kThermostatTabs,
     .thermostatSettings = true,
     .consumptionTarget = false,
     .calibration = CalibrationKind::None,
     .statisticsPath = "/zelvo/estadisticas/datos_estadisticas_hash_consu.php/",
     .statisticsSummary = StatisticsSummary::Temperature,
     .graphPath = "/grafica5/",
     .graphTop = 570,
     .graphTall = true,
     .programmeUnit = "º",
     .profile = ProfileKind::Thermostat,
     .programmeMode = std::nullopt},
    {.kind = DeviceKind::Blinds,
     .code = "PERSI",
     .ventana = ventana::persi,
     .position = 2,
     .statusPath = "/zelvo/php/datos_to_app_persi.php",
     .recordLength = 12,
     .centreStep = 45,
     .centreLift = 0,
     .helpImage = "",
     .settingsTabs = device_table::kBlindsTabs,
     .thermostatSettings = false,
     .consumptionTarget = false,
     .calibration = CalibrationKind::Blinds,
     .statisticsPath = "/zelvo/estadisticas/datos_estadisticas_persi.php/",
     .statisticsSummary = StatisticsSummary::Travel,
     .graphPath = "/grafica5/graficapersi.php",
     .graphTop = 360,
     .graphTall = false,
     .programmeUnit = "%",
     .profile = ProfileKind::Blinds,
     .programmeMode = "C"},
    {.kind = DeviceKind::Meter,
     .code = "CONSU",
     .ventana = ventana::medidor,
     .position = 3,
     .statusPath = "/zelvo/php/datos_to_app_medidor.php",
     .recordLength = 12,
     .centreStep = 35,
     .centreLift = 50,
     .helpImage = "",
     .settingsTabs = device_table::kMeterTabs,
     .thermostatSettings = false,
     .consumptionTarget = true,
     .calibration = CalibrationKind::Meter,
     .statisticsPath = "/zelvo/estadisticas/datos_estadisticas_consu.php/",
     .statisticsSummary = StatisticsSummary::Consumption,
     .graphPath = "/grafica5/graficaconsu.php",
     .graphTop = 360,
     .graphTall = false,
     .programmeUnit = "",
     .profile = std::nullopt,
     .programmeMode = std::nullopt},
};
#pragma GCC diagnostic pop

namespace device_table {
constexpr bool rowPerKind() {
  if (std::size(kDeviceTypes) != size_t(kDeviceKindCount)) return false;
  for (int k = 0; k < kDeviceKindCount; ++k) {
    int rows = 0;
    for (const DeviceType& t : kDeviceTypes) rows += kindNumber(t.kind) == k;
    if (rows != 1) return false;
  }
  return true;
}
// Swipe places run 1, 2, ... without a gap or a repeat; codes and screens are unique.
constexpr bool uniqueKeys() {
  for (const DeviceType& a : kDeviceTypes) {
    if (a.position < 1 || a.position > int(std::size(kDeviceTypes))) return false;
    for (const DeviceType& b : kDeviceTypes)
      if (&a != &b && (a.position == b.position || a.code == b.code || a.ventana == b.ventana)) return false;
  }
  return true;
}
constexpr bool recordsFit() {
  for (const DeviceType& t : kDeviceTypes)
    if (t.recordLength < 1 || t.recordLength > kStatusRecordFields) return false;
  return true;
}
}  // namespace device_table
static_assert(device_table::rowPerKind(), "kDeviceTypes needs one row per DeviceKind");
static_assert(device_table::uniqueKeys(), "kDeviceTypes: swipe places, codes and screens must be unique");
static_assert(device_table::recordsFit(), "a record length is past kStatusRecordFields");

// The row of a kind; every kind has one.
constexpr const DeviceType& deviceType(DeviceKind kind) {
  for (const DeviceType& t : kDeviceTypes)
    if (t.kind == kind) return t;
  return kDeviceTypes[0];  // not reached: the table has a row per kind
}

// The row of a type code, a screen name or a swipe position; nullptr for none.
template <class T>
const DeviceType* deviceTypeOf(const T& code) {
  for (const DeviceType& t : kDeviceTypes)
    if (code == t.code) return &t;
  return nullptr;
}
template <class T>
const DeviceType* deviceTypeOfScreen(const T& name) {
  for (const DeviceType& t : kDeviceTypes)
    if (name == t.ventana) return &t;
  return nullptr;
}
inline const DeviceType* deviceTypeAt(int position) {
  for (const DeviceType& t : kDeviceTypes)
    if (t.position == position) return &t;
  return nullptr;
}

}  // namespace zelvo
