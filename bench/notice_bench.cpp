// Laying out a server message of any length in a notice with the real fonts:
// fitted in one size across its lines and cut with "…" (tests/core/NoticeBoundsTest.cpp
// holds how much text that measures; this is how long it takes).
#include <string>

#include <benchmark/benchmark.h>

#include "core/Notices.h"
#include "runtime/backend/AssetsDir.h"
#include "runtime/sdl/SdlTextMetrics.h"
#include "support/TestApp.h"

namespace {

// Words of varied length, as a long message reads; `bytes` long and a text of
// its own each time, so that no measurement is cached.
std::string message(size_t bytes, long serial) {
  static const char* words[] = {"revisión", "de", "la", "caldera", "programada", "para", "este", "mes,", "¿confirma?"};
  std::string out = std::to_string(serial) + " ";
  for (size_t i = 0; out.size() < bytes; ++i) out += std::string(words[i % 9]) + " ";
  out.resize(bytes);
  return out;
}

void BM_LongNoticeLayout(benchmark::State& state) {
  rt::SdlTextMetrics metrics{rt::defaultAssetsDir()};
  rt::TestRuntimeOptions options;
  options.metrics = &metrics;
  zelvo::test::TestApp t(options);
  t.app->notices->aviso(zelvo::NoticeDesc{"Fuentes", {"cargadas", "", "", "", ""}});  // loads the fonts
  long serial = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string text = message(size_t(state.range(0)), ++serial);
    state.ResumeTiming();
    t.app->notices->aviso(zelvo::NoticeDesc{text, {text, " ", " ", "", " "}, 120, 350, 400, 500, "c"});
    benchmark::DoNotOptimize(t.trt.scene->drawList());
  }
}
BENCHMARK(BM_LongNoticeLayout)
    ->Arg(60)
    ->Arg(150)
    ->Arg(8 << 10)
    ->Arg(32 << 10)
    ->Arg(640 << 10)
    ->Unit(benchmark::kMillisecond);

}  // namespace
