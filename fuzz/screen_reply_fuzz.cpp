// A whole reply through its parse and into a headless device screen: the first
// byte picks the reply (a status of one of the three device types, the pending
// message, or the meter's consumption), the rest is its text. The screen is built,
// the reply lands and the screen polls and redraws for a while on the virtual
// clock. Run with -timeout and -rss_limit_mb, so that a layout that is slow or a
// list that grows with the reply fails as surely as a crash.
//
// Each input gets an app of its own, so that a finding replays alone. What costs
// without being fuzzed is left out: the steady poll comes every 600 ms instead of
// 6500 (the first-load poll and two steady ones, each redrawing from the reply,
// in 1.3 s of virtual time), and data.db is in no folder (the store skips every
// statement; no reply reaches it).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzCheck.h"
#include "app/App.h"
#include "core/Screen.h"
#include "runtime/fake/TestRuntime.h"

namespace {

// Every text drawn stays within the canvas's reach: no row or line is drawn
// beyond what the screens can show.
constexpr size_t kMostDrawn = 2000;

constexpr int64_t kSteadyPollMs = 600;
constexpr int64_t kRunMs = 1300;
constexpr const char* kNoFolder = "/nonexistent/zelvo-fuzz";

const char* const kScreenNames[] = {"principal", "persi", "medidor", "principal", "medidor"};
const char* const kPaths[] = {"datos_to_app_zelvohiste.php", "datos_to_app_persi.php", "datos_to_app_medidor.php",
                              "mensajespendientes", "calcular_consumo.php"};
// The steady reply of each screen when the fuzzed one is another call's.
const char* const kThermostat =
    "#T1,Salon,21.5,22,1,1,S,20261223 09:58:00,MANUAL,202612231005,850,ZELVO,0.5,7,1,NO,1,2,3,4,2,C,NO,X";
const char* const kMeter =
    "M1,Casa,1234.56,300,1,0,S,20261223 09:58:00,MANUAL,202612231005,,CONSU,"
    "M2,Taller,80,200,1,0,S,20261223 09:58:00,MANUAL,202612231005,,CONSU,";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t pick = data[0] % 5;
  const std::string reply(reinterpret_cast<const char*>(data) + 1, size - 1);

  rt::TestRuntime trt(rt::TestRuntimeOptions{.dataDir = kNoFolder});
  zelvo::AppSettings settings;
  settings.serviceUrl = "https://service.test";
  settings.graphUrl = "http://graph.test";
  settings.apAddress = "127.0.0.1:9";
  auto app = std::make_unique<zelvo::App>(trt.runtime(), settings);
  app->g.frecuencia_actualizacion_datos = kSteadyPollMs;
  app->datos.user = "ana";
  app->datos.pass = "pw";
  trt.http->hang("");
  trt.http->reply("datos_to_app_zelvohiste.php", kThermostat);
  trt.http->reply("datos_to_app_medidor.php", kMeter);
  trt.http->reply("mensajespendientes", "&");
  trt.http->reply(kPaths[pick], reply);

  app->screen(kScreenNames[pick])->escenaprincipal();
  trt.loop().runFor(kRunMs);
  FUZZ_CHECK(trt.scene->drawList().size() < kMostDrawn);
  app.reset();
  return 0;
}
