// Rendering a busy frame (about 300 display objects: texts, images, shapes, like
// a full device screen) on the headless software surface.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "runtime/Scene.h"
#include "runtime/backend/AssetsDir.h"
#include "runtime/sdl/SdlFrontend.h"
#include "runtime/sdl/SdlTextMetrics.h"

namespace {

// Members are built in declaration order and destroyed in reverse: the scene measures with metrics
// and the frontend draws with its fonts, so metrics has to stay first.
struct BusyScene {
  rt::SdlTextMetrics metrics{rt::defaultAssetsDir()};
  rt::Scene scene{metrics};
  std::unique_ptr<rt::SdlFrontend> frontend;
  std::vector<rt::Obj> clocks;  // texts that change every frame in the "changing" case

  BusyScene() {
    rt::SdlFrontendOptions o;
    o.headless = true;
    o.fonts = &metrics.fonts();
    auto made = rt::SdlFrontend::create(o);
    if (made) frontend = std::move(made.value());

    // Without a readable images folder the error code is set and the loop does not run, which
    // leaves the list empty and the scene without pictures.
    std::vector<std::string> images;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(rt::defaultAssetsDir() + "/images", ec))
      if (e.path().extension() == ".png") images.push_back("images/" + e.path().filename().string());
    // Directory order is unspecified, so sorting makes runs with the same folder pick the same
    // pictures.
    std::sort(images.begin(), images.end());

    rt::Obj root = scene.root();
    scene.rect(root, 0, 0, 720, 1280).fill(rt::rgb(0xf2f4f8));
    // Four columns, with i % 4 as the column and i / 4 as the row: card 5 lands at x = 20 + 172 =
    // 192, y = 100 + 110 = 210. The dots and highlights below use the same grid and lie on the
    // cards.
    for (int i = 0; i < 40; ++i) {  // cards with outlines
      float x = float(20 + (i % 4) * 172), y = float(100 + (i / 4) * 110);
      scene.roundedRect(root, x, y, 160, 100, 16).fill(rt::rgb(0xffffff)).stroke(rt::rgb(0xa8b4c4), 2);
    }
    for (int i = 0; i < 40; ++i) {  // status dots
      float x = float(30 + (i % 4) * 172), y = float(110 + (i / 4) * 110);
      scene.circle(root, x, y, 10).fill(i % 3 ? rt::rgb(0x2fa84f) : rt::rgb(0xd64545));
    }
    // Height grows by as much as the top moves up, so the bars share one bottom edge: for i % 7 =
    // 3 the top is 1190 and the height 80, ending at 1270.
    for (int i = 0; i < 40; ++i)  // bars
      scene.rect(root, float(20 + i * 17), 1220 - float(i % 7) * 10, 12, 50 + float(i % 7) * 10)
          .fill(rt::rgb(0x2f6fd6));
    // Covers the first five rows of cards, so the renderer has to blend these with what is already
    // drawn.
    for (int i = 0; i < 20; ++i)  // translucent highlights
      scene.rect(root, float(20 + (i % 4) * 172), float(100 + (i / 4) * 110), 160, 30)
          .fill(rt::rgb(0x2f6fd6))
          .alpha(0.3f);
    // The empty check also guards the modulo below, which would otherwise divide by zero. With
    // fewer than 60 files the pictures repeat.
    for (int i = 0; i < 60 && !images.empty(); ++i) {
      float x = float(40 + (i % 6) * 110), y = float(160 + (i / 6) * 100);
      scene.image(root, images[size_t(i) % images.size()], x, y, 64, 64);
    }
    // Mixes two fonts, five sizes from 18 to 42 and accented letters, so text drawing meets many
    // different glyphs. Every fifth text, 20 in all, is kept in clocks for the changing case.
    for (int i = 0; i < 100; ++i) {
      rt::TextDesc t;
      t.text =
          i % 2 ? "Temperatura " + std::to_string(18 + i % 10) + ".5 ºC" : "Señal ¿buena? ¡Sí! " + std::to_string(i);
      t.font = i % 3 ? rt::kAppFont : rt::kSystemFont;
      t.size = float(18 + (i % 5) * 6);
      t.x = float(30 + (i % 4) * 172);
      t.y = float(120 + (i / 4) * 44);
      t.color = rt::rgb(0x1c263a);
      rt::Obj o = scene.text(root, t);
      if (i % 5 == 0) clocks.push_back(o);
    }
  }
};

// Times drawing alone: the draw list is made once and the same frame is drawn again and again,
// after one untimed pass.
void BM_RenderBusyFrame(benchmark::State& state) {
  BusyScene s;  // built outside the timed loop
  rt::DrawList frame = s.scene.drawList();
  s.frontend->renderSoftware(frame);  // warm the texture caches
  for (auto _ : state) s.frontend->renderSoftware(frame);
  state.counters["commands"] = double(frame.size());
}
BENCHMARK(BM_RenderBusyFrame)->Unit(benchmark::kMillisecond);

// Adds to the drawing what a changed frame costs: setting 20 texts and walking the scene into a
// new draw list, both inside the timed loop.
void BM_RenderBusyFrameChangingTexts(benchmark::State& state) {
  BusyScene s;  // built outside the timed loop
  int tick = 0;
  for (auto _ : state) {
    ++tick;
    // The full tick at the end keeps the string new in each iteration, although tick % 60 repeats:
    // tick 1 gives "10:1:1" and tick 61 gives "10:1:61". A text drawn in an earlier iteration
    // therefore cannot be reused for it.
    for (auto& o : s.clocks) o.text("Hora 10:" + std::to_string(tick % 60) + ":" + std::to_string(tick));
    s.frontend->renderSoftware(s.scene.drawList());
  }
  state.counters["changed"] = double(s.clocks.size());
}
BENCHMARK(BM_RenderBusyFrameChangingTexts)->Unit(benchmark::kMillisecond);

// The same, each frame after a second without one: the loop closed, while it
// slept (not timed), the fonts that nothing asked for and the frame shown last
// does not show.
void BM_RenderBusyFrameChangingTextsAfterIdle(benchmark::State& state) {
  BusyScene s;  // built outside the timed loop
  int tick = 0;
  for (auto _ : state) {
    ++tick;
    for (auto& o : s.clocks) o.text("Hora 10:" + std::to_string(tick % 60) + ":" + std::to_string(tick));
    const rt::DrawList frame = s.scene.drawList();
    s.frontend->renderSoftware(frame);
    state.PauseTiming();
    s.frontend->present(frame);
    s.metrics.fonts().closeIdle(std::chrono::steady_clock::now() + std::chrono::milliseconds(rt::SdlFonts::kIdleMs));
    state.ResumeTiming();
  }
  state.counters["changed"] = double(s.clocks.size());
  state.counters["open_fonts"] = double(s.metrics.fonts().openFonts());
}
BENCHMARK(BM_RenderBusyFrameChangingTextsAfterIdle)->Unit(benchmark::kMillisecond);

// Walks the scene without drawing; DoNotOptimize keeps the unused list from being optimised away.
void BM_BusySceneDrawList(benchmark::State& state) {
  BusyScene s;  // built outside the timed loop
  for (auto _ : state) benchmark::DoNotOptimize(s.scene.drawList());
}
BENCHMARK(BM_BusySceneDrawList)->Unit(benchmark::kMicrosecond);

// Each iteration writes the same path, so one file remains at the end. It is removed unless
// ZELVO_BENCH_KEEP is set, to whatever value.
void BM_ScreenshotBusyFrame(benchmark::State& state) {
  BusyScene s;  // built outside the timed loop
  rt::DrawList frame = s.scene.drawList();
  std::string path = (std::filesystem::temp_directory_path() / "zelvo-bench-shot.png").string();
  for (auto _ : state) s.frontend->screenshot(frame, path);
  if (!std::getenv("ZELVO_BENCH_KEEP")) std::filesystem::remove(path);
}
BENCHMARK(BM_ScreenshotBusyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
