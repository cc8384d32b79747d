// Redraw cost of the device screens with real data: the thermostat's full and
// status redraws with four thermostats in the list, and the meter's; and a whole
// thermostat frame, redraw and software render, with twenty.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "runtime/backend/AssetsDir.h"
#include "runtime/sdl/SdlFrontend.h"
#include "runtime/sdl/SdlTextMetrics.h"
#include "screens/device/MeterScreen.h"
#include "screens/device/ThermostatScreen.h"
#include "support/TestApp.h"

namespace {

// The index goes into both the id and the zone, so thermostat(2) starts "T2,Zona 2,21.5,22". The
// closing comma lets records be joined end to end after a single leading "#".
std::string thermostat(int i) {
  return "T" + std::to_string(i) + ",Zona " + std::to_string(i) +
         ",21.5,22,1,1,S,20261223 09:58:00,MANUAL,202612231005,850,ZELVO,0.5,7,1,NO,1,2,3,4,2,C,NO,";
}

// Replies are registered before the screen opens, since opening it starts the calls that ask for
// them. Only "principal" opens the thermostat screen; any other value opens the meter's.
struct Home {
  zelvo::test::TestApp t;
  explicit Home(const std::string& ventana) {
    t.datos().user = "ana";
    t.datos().pass = "pw";
    std::string reply = "#";
    for (int i = 1; i <= 4; ++i) reply += thermostat(i);
    t.http().reply("datos_to_app_zelvohiste.php", reply + "X");
    t.http().reply("datos_to_app_medidor.php",
                   "M1,Casa,1234.56,300,1,0,S,20261223 09:58:00,MANUAL,202612231005,,CONSU,"
                   "M2,Taller,80,200,1,0,S,20261223 09:58:00,MANUAL,202612231005,,CONSU,");
    t.http().reply("calcular_consumo.php", "#81.5");
    t.http().reply("mensajespendientes", "&");
    t.http().reply("publiestado", "#");
    t.app->g.ventana = ventana;
    if (ventana == "principal")
      t.app->funcionesprin->escenaprincipal();
    else
      t.app->funcionesmedidor->escenaprincipal();
    // Virtual milliseconds, not real ones: enough to pass a steady poll, which by default comes
    // every 6500, so the timed loops start from a screen already filled with data.
    t.advance(7000);
  }
};

void BM_ThermostatFullRedraw(benchmark::State& state) {
  Home h("principal");
  for (auto _ : state) {
    h.t.app->funcionesprin->cargar_principal();
    // Collected inside the timed loop, so each iteration pays for the objects its own redraw
    // leaves behind.
    h.t.trt.scene->collect();
  }
  // Read once after the loop: the size of one collected screen, not a sum over the iterations.
  state.counters["objects"] = double(h.t.trt.scene->objectCount());
}
BENCHMARK(BM_ThermostatFullRedraw);

// Starts from the same loaded screen as the full redraw, so the two times compare directly.
void BM_ThermostatStatusRedraw(benchmark::State& state) {
  Home h("principal");
  for (auto _ : state) {
    h.t.app->funcionesprin->actualizavalorespantalla();
    h.t.trt.scene->collect();
  }
}
BENCHMARK(BM_ThermostatStatusRedraw);

void BM_MeterFullRedraw(benchmark::State& state) {
  Home h("medidor");
  for (auto _ : state) {
    h.t.app->funcionesmedidor->cargar_principal_medidor();
    h.t.trt.scene->collect();
  }
  state.counters["objects"] = double(h.t.trt.scene->objectCount());
}
BENCHMARK(BM_MeterFullRedraw);

// The thermostat screen of a home with 20 thermostats as a person sees it: real
// fonts and artwork, the full redraw of a tick and its software render.
struct DrawnHome {
  // Declaration order matters here: the frontend borrows the fonts of metrics, and the app borrows
  // both. Members are destroyed in reverse, so the app goes first and the fonts last.
  rt::SdlTextMetrics metrics{rt::defaultAssetsDir()};
  std::unique_ptr<rt::SdlFrontend> frontend = makeFrontend(metrics);
  zelvo::test::TestApp t{options()};

  // Static because it runs as a member initializer, before the app exists; it needs only the
  // metrics it is handed.
  static std::unique_ptr<rt::SdlFrontend> makeFrontend(rt::SdlTextMetrics& m) {
    rt::SdlFrontendOptions o;
    o.headless = true;
    o.fonts = &m.fonts();
    auto made = rt::SdlFrontend::create(o);
    return made ? std::move(made.value()) : nullptr;
  }
  // Called while t is being initialized, when metrics and frontend are already built. It passes
  // plain pointers; ownership stays with this struct.
  rt::TestRuntimeOptions options() {
    rt::TestRuntimeOptions o;
    o.metrics = &metrics;
    o.frontend = frontend.get();
    return o;
  }

  explicit DrawnHome(int devices) {
    t.datos().user = "ana";
    t.datos().pass = "pw";
    std::string reply = "#";
    for (int i = 1; i <= devices; ++i) reply += thermostat(i);
    t.http().reply("datos_to_app_zelvohiste.php", reply + "X");
    t.http().reply("mensajespendientes", "&");
    t.http().reply("publiestado", "#");
    t.app->g.ventana = "principal";
    t.app->funcionesprin->escenaprincipal();
    t.advance(7000);
  }
  void render() { frontend->renderSoftware(t.trt.loop().frame()); }
};

void BM_ThermostatFrame20Devices(benchmark::State& state) {
  DrawnHome h(20);
  h.render();  // warm the texture caches
  for (auto _ : state) {
    h.t.app->funcionesprin->cargar_principal();
    h.t.trt.scene->collect();
    h.render();
  }
  state.counters["commands"] = double(h.t.trt.loop().frame().size());
}
BENCHMARK(BM_ThermostatFrame20Devices)->Unit(benchmark::kMillisecond);

// The frame is taken once and drawn once before timing, so the loop measures only the software
// render with warm caches. Set against BM_ThermostatFrame20Devices, the difference is roughly what
// redraw and collection cost.
void BM_ThermostatRender20Devices(benchmark::State& state) {
  DrawnHome h(20);
  rt::DrawList frame = h.t.trt.loop().frame();
  h.frontend->renderSoftware(frame);
  for (auto _ : state) h.frontend->renderSoftware(frame);
}
BENCHMARK(BM_ThermostatRender20Devices)->Unit(benchmark::kMillisecond);

}  // namespace
