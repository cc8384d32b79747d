#pragma once
// Device-screen scenarios: a test app with an account, status records written as
// the service writes them, scripted status replies, and helpers to read what the
// screen shows and sends. The local clock of the test runtime reads 2026-12-23
// 10:00, so a record whose `fecha_ult_datos` is 202612231005 counts as connected.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/App.h"
#include "screens/device/BlindsScreen.h"
#include "screens/device/DeviceScreenState.h"
#include "screens/device/MeterScreen.h"
#include "screens/device/ThermostatScreen.h"
#include "support/TestApp.h"

namespace zelvo::test {

// A thermostat status record (23 fields); each member is one field as sent.
struct ThermostatRow {
  std::string id = "T1", zona = "Salon", temperatura = "21.5", tempsel = "22", encendido = "1", presencia = "1",
              tendencia = "S", fecha = "20261223 09:58:00", modo = "MANUAL", lastDataDate = "202612231005",
              consumo = "850", typeCode = "ZELVO";
  std::string histe = "0.5", tempmin = "7", diferencial = "1", atenuar = "NO", c1 = "1", c2 = "2", c3 = "3", c4 = "4",
              fondo = "2", calref = "C", keyLock = "NO";
  std::vector<std::string> fields() const;
};

// A blinds controller or meter status record (12 fields).
struct ShortRow {
  std::string id = "P1", zona = "Cocina", valueText = "40", targetText = "40", encendido = "0", presencia = "0",
              tendencia = "B", fecha = "20261223 09:58:00", modo = "MANUAL", lastDataDate = "202612231005",
              consumo = "", typeCode = "PERSI";
  std::vector<std::string> fields() const;
};

// Every field followed by ",".
std::string joinFields(const std::vector<std::string>& fields);
// The thermostat reply: "#", the records, one closing character.
std::string thermostatsReply(const std::vector<ThermostatRow>& records);
// The blinds and meter reply: the records from the first character.
std::string shortRowsReply(const std::vector<ShortRow>& records);

inline constexpr const char* kThermostatStatus = "datos_to_app_zelvohiste.php";
inline constexpr const char* kBlindsStatus = "datos_to_app_persi.php";
inline constexpr const char* kMeterStatus = "datos_to_app_medidor.php";
inline constexpr const char* kPublish = "publiestado_up.php";

struct DeviceScreenTest : ::testing::Test {
  explicit DeviceScreenTest(const rt::TestRuntimeOptions& options = {});

  Datos& d() { return t.datos(); }
  Globals& g() { return t.g(); }
  DeviceScreenState& dev() { return *t.app->device; }
  ThermostatScreen& thermostatScreen() { return *t.app->funcionesprin; }
  BlindsScreen& blindsScreen() { return *t.app->funcionespersi; }
  MeterScreen& medidor() { return *t.app->funcionesmedidor; }

  // Status replies from now on (the newest rule wins).
  void thermostatsReplyWith(const std::vector<ThermostatRow>& records);
  void blindsReplyWith(const std::vector<ShortRow>& records);
  void meters(const std::vector<ShortRow>& records);

  // Builds a screen and runs until its first data is drawn.
  void openThermostat();
  void openBlinds();
  void openMeter();

  // The publish-state records sent (the "men" value, decoded), in order.
  std::vector<std::string> sentRecords();
  // Requests sent whose address contains `pattern`.
  size_t sentCount(const std::string& pattern) { return t.requests(pattern).size(); }
  // The visible texts that equal `text` exactly.
  std::vector<VisibleText> textsEqual(const std::string& text) const;
  bool shows(const std::string& text) const { return !textsEqual(text).empty(); }
  // The draw command of the first visible text equal to `text`.
  std::optional<rt::DrawCommand> drawCommandOf(const std::string& text) const;
  // Images drawn from `file`.
  size_t imageCount(const std::string& file) const;
  // Taps the centre of the visible text equal to `text`; false when none shows.
  bool touchText(const std::string& text);
  // Answers the yes/no notice on screen.
  bool answerNotice(const std::string& answer) { return touchText(" " + answer); }

  TestApp t;
};

}  // namespace zelvo::test
