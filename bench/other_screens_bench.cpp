// Opening the programming, settings and statistics screens as a person sees
// them: the screen built from its replies and drawn once on the software
// surface with the real fonts and artwork. The statistics case is a summary
// with its graph page, a week of a thermostat's reports drawn as the simulator
// draws them, rasterised at the view's size (the image path of the web view).
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "runtime/backend/AssetsDir.h"
#include "runtime/sdl/SdlFrontend.h"
#include "runtime/sdl/SdlTextMetrics.h"
#include "screens/programming/ProgrammingScreen.h"
#include "screens/settings/SettingsScreen.h"
#include "screens/statistics/StatisticsScreen.h"
#include "service/GraphSvg.h"
#include "shell/BottomBar.h"
#include "support/TestApp.h"

namespace {

// An app on the virtual clock with real text metrics, drawn by a headless
// frontend that sees the app's in-memory images (the graph pages).
struct DrawnApp {
  rt::SdlTextMetrics metrics{rt::defaultAssetsDir()};
  zelvo::test::TestApp t{options()};
  std::unique_ptr<rt::SdlFrontend> frontend;

  rt::TestRuntimeOptions options() {
    rt::TestRuntimeOptions o;
    o.metrics = &metrics;
    return o;
  }
  DrawnApp() {
    rt::SdlFrontendOptions o;
    o.headless = true;
    o.fonts = &metrics.fonts();
    o.images = &t.trt.images;
    auto made = rt::SdlFrontend::create(o);
    if (made) frontend = std::move(made.value());
    t.http().reply("/zelvo/", "&");  // every other call finds nothing
    t.start();
    zelvo::Datos& d = t.datos();
    d.user = "ana";
    d.pass = "pw";
    d.idzelvo = "T1";
    d.zona = "Salon";
    d.tempsel = 21;
    d.histe = "0.5";
    d.calref = "C";
    d.tipo_de_dispostivo = "ZELVO";
  }
  void render() { frontend->renderSoftware(t.trt.scene->drawList()); }
  void clear() { t.app->funcionesbotonesinferiores->limpiarprevia(); }
};

std::string week() {
  std::string workday =
      std::string(26, '2') + std::string(8, '1') + std::string(34, '0') + std::string(22, '1') + std::string(6, '2');
  std::string reply = "1#C";
  for (int i = 0; i < 5; ++i) reply += workday + ",";
  reply += std::string(96, '3') + "," + std::string(96, '0') + ",";
  return reply;
}

void BM_ProgrammingScreenOpen(benchmark::State& state) {
  DrawnApp a;
  a.t.http().reply("obtenerdatosprogramacion_hash.php", week());
  a.t.http().reply("obtenerrangosdetemperatura_hash.php", "#,0,17,1,21,2,16,3,20,4,18,5,19,6,22,7,23,8,15,9,24,");
  a.t.g().ventana = "zelvo";
  for (auto _ : state) {
    a.clear();
    a.t.app->funcioneszelvo->escenaprincipal();
    a.t.advance(800);
    a.render();
  }
  state.counters["commands"] = double(a.t.trt.scene->drawList().size());
}
BENCHMARK(BM_ProgrammingScreenOpen)->Unit(benchmark::kMillisecond);

void BM_SettingsScreenOpen(benchmark::State& state) {
  DrawnApp a;
  a.t.g().ventana = "ajustes";
  for (auto _ : state) {
    a.clear();
    a.t.app->funcionesajustes->escenaprincipal();
    a.t.advance(zelvo::SettingsScreen::kBlockCheckMs + 50);
    a.render();
  }
  state.counters["commands"] = double(a.t.trt.scene->drawList().size());
}
BENCHMARK(BM_SettingsScreenOpen)->Unit(benchmark::kMillisecond);

// A week of five-minute reports of a thermostat heating in the mornings and
// evenings, the same week every run (to 2026-12-23 10:00 UTC).
std::string weekGraph(int width, int height) {
  const std::time_t to = 1798020000, from = to - 7 * 86400;
  std::vector<Sample> samples;
  for (std::time_t t = from; t <= to; t += 300) {
    const int hour = int((t / 3600) % 24);
    const bool on = (hour >= 6 && hour < 9) || (hour >= 18 && hour < 23);
    samples.push_back(Sample{.t = t,
                             .value = on ? 21.0 + double(t % 7) / 10 : 17.5 + double(t % 5) / 10,
                             .target = on ? 21.5 : 17.0,
                             .on = on,
                             .power = on ? 1500.0 : 0.0});
  }
  return GraphSvg::render(
      GraphDesc{
          .type = "ZELVO", .zone = "Salon", .width = double(width), .height = double(height), .from = from, .to = to},
      samples);
}

void BM_StatisticsSummaryWithGraph(benchmark::State& state) {
  DrawnApp a;
  a.t.http().reply("/zelvo/estadisticas/",
                   "#T1,21.1,el 17/12 19:49,15.5,el 17/12 23:29,17.9,3,2,1h 0min,59min,505,495,"
                   "Del 16/12/2026 10:00 al 23/12/2026 10:00,22,16,2000,0,");
  a.t.http().reply("grafica", weekGraph(972, 775));
  a.t.g().ventana = "estadisticas";
  for (auto _ : state) {
    state.PauseTiming();
    a.clear();
    a.t.app->funcionesestadisticas->escenaprincipal();
    a.t.advance(1000);
    a.render();
    state.ResumeTiming();
    // From the tap: the summary and the page arrive, the screen draws both.
    a.t.tapText("Ult.7 Dias");
    a.t.advance(200);
    a.render();
  }
  if (a.t.app->funcionesestadisticas->graphState() != "cargada") state.SkipWithError("the graph did not load");
}
BENCHMARK(BM_StatisticsSummaryWithGraph)->Unit(benchmark::kMillisecond);

}  // namespace
