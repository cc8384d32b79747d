#pragma once
// A test app with an account and a selected device, spies in place of the screens
// the service calls build, and helpers to write status records.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/App.h"
#include "core/Notices.h"
#include "screens/device/DeviceScreenState.h"
#include "screens/device/ThermostatScreen.h"
#include "screens/provisioning/LinkDeviceScreen.h"
#include "service/Commands.h"
#include "service/Consumption.h"
#include "service/Discovery.h"
#include "service/Messages.h"
#include "service/Status.h"
#include "support/TestApp.h"

namespace zelvo::test {

// Records the builds and teardowns it is asked for, in order.
template <class Base>
struct ScreenSpy : Base {
  template <class... Args>
  ScreenSpy(App& app, std::vector<std::string>& log, std::string name, Args&... args)
      : Base(args...), log_(log), name_(std::move(name)), app_(app) {}
  void escenaprincipal() override {
    app_.g.ventana = name_;
    log_.push_back(name_ + ".escenaprincipal");
  }
  void borrarescenaprincipal() override { log_.push_back(name_ + ".borrarescenaprincipal"); }
  std::vector<std::string>& log_;
  std::string name_;
  App& app_;
};

struct ServiceTest : ::testing::Test {
  explicit ServiceTest(const rt::TestRuntimeOptions& options = {}) : t(options) {
    t.app->funcionesprin =
        std::make_unique<ScreenSpy<ThermostatScreen>>(*t.app, screens, "principal", t.app->ctx, *t.app->device);
    t.app->funcionesaddzelvo = std::make_unique<ScreenSpy<LinkDeviceScreen>>(*t.app, screens, "addzelvo", t.app->ctx);
    d().user = "ana";
    d().pass = "pw";
  }

  Datos& d() { return t.datos(); }
  Globals& g() { return t.g(); }
  DeviceScreenState& device() { return *t.app->device; }
  std::vector<std::string> sent(const std::string& pattern = "") { return t.requests(pattern); }
  // Runs the loop until the replies of the requests sent so far have landed.
  void settle() { t.settle(); }

  // A repeating timer that does nothing, standing for a screen's timer.
  rt::Timer someTimer() {
    return t.trt.timers->every(100000, [] {});
  }

  std::vector<std::string> screens;  // what the screen spies were asked
  TestApp t;
};

// Every field followed by ",".
inline std::string fieldsText(const std::vector<std::string>& fields) {
  std::string s;
  for (auto& f : fields) s += f + ",";
  return s;
}

// A thermostat status record, 23 fields.
inline std::vector<std::string> thermostatRecord(const std::string& id, const std::string& zona = "Salon",
                                                 const std::string& tempsel = "21.5",
                                                 const std::string& modo = "MANUAL") {
  return {id,     zona,
          "20.4", tempsel,
          "1",    "0",
          "S",    "202612231000",
          modo,   "202612231010",
          "35",   "ZELVO",
          "0.5",  "7",
          "1",    "NO",
          "1",    "2",
          "3",    "4",
          "2",    "C",
          "SI"};
}

// A blinds or meter status record, 12 fields.
inline std::vector<std::string> shortRecord(const std::string& id, const std::string& zona = "Cocina",
                                            const std::string& typeCode = "PERSI", const std::string& tempsel = "40") {
  return {id, zona, "35", tempsel, "0", "0", "B", "202612231000", "MANUAL", "202612231010", "0", typeCode};
}

// The 23 status fields of `datos` as text, absent as "<absent>", for comparing.
inline std::vector<std::string> statusSnapshot(const Datos& d) {
  auto t = [](const Text& v) { return v ? *v : std::string("<absent>"); };
  auto n = [](const std::optional<double>& v) { return v ? std::to_string(*v) : std::string("<absent>"); };
  return {
      t(d.idzelvo),   t(d.zona),    t(d.temperatura), n(d.tempsel),         t(d.encendido),   t(d.presencia),
      t(d.tendencia), t(d.fecha),   t(d.modo),        n(d.fecha_ult_datos), t(d.consumo),     t(d.tipo_de_dispostivo),
      t(d.histe),     t(d.tempmin), t(d.diferencial), t(d.atenuar),         t(d.color1),      t(d.color2),
      t(d.color3),    t(d.color4),  t(d.fondo),       t(d.calref),          t(d.botonbloqueo)};
}

}  // namespace zelvo::test
