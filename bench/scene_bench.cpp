// Building a busy screen (about 300 objects), walking it into a draw list, and hit
// testing it.
#include <benchmark/benchmark.h>

#include "runtime/Scene.h"
#include "runtime/fake/FixedTextMetrics.h"

namespace {

// Adds 301 objects: a background and 100 rows of text, touchable rectangle and outlined circle.
// Rows are 12 apart but the rectangles are 40 high, so neighbouring ones overlap and a touch can
// fall on several.
void buildBusy(rt::Scene& scene, rt::Obj parent) {
  scene.image(parent, "images/color_fondo.png", 0, 0, 720, 1280);
  for (int i = 0; i < 100; ++i) {
    float y = 10.0f + 12.0f * float(i);
    scene.text(parent, {.text = "Salon " + std::to_string(i), .size = 28, .x = 20, .y = y});
    scene.roundedRect(parent, 300, y, 120, 40, 10).fill(rt::rgb(0x2F6FDE)).onTouch([](const rt::TouchEvent&) {
      return false;
    });
    scene.circle(parent, 600, y, 12).stroke(rt::rgb(0x17305F), 4).noFill();
  }
}

// Times a whole life cycle, removal included. The group gives one handle for taking the 301
// objects out again, and collect runs in each iteration so that removed objects do not pile up and
// slow later ones.
void BM_BuildBusyScene(benchmark::State& state) {
  rt::FixedTextMetrics metrics;
  rt::Scene scene(metrics);
  for (auto _ : state) {
    rt::Obj g = scene.group(scene.root());
    buildBusy(scene, g);
    g.remove();
    scene.collect();
  }
}
BENCHMARK(BM_BuildBusyScene);

// The scene is built once before the loop, so only the walk is timed.
void BM_DrawListOfBusyScene(benchmark::State& state) {
  rt::FixedTextMetrics metrics;
  rt::Scene scene(metrics);
  buildBusy(scene, scene.group(scene.root()));
  for (auto _ : state) benchmark::DoNotOptimize(scene.drawList());
}
BENCHMARK(BM_DrawListOfBusyScene);

// The point (350, 600) lies within four overlapping rectangles, rows 46 to 49, whose tops run from
// 562 to 598. Began and Ended are sent as a pair so that no touch is left open for the next
// iteration.
void BM_HitTestBusyScene(benchmark::State& state) {
  rt::FixedTextMetrics metrics;
  rt::Scene scene(metrics);
  buildBusy(scene, scene.group(scene.root()));
  // Rises with each event, so times never repeat or run backwards: the first iteration uses 1 and
  // 2, the second 3 and 4.
  int64_t t = 0;
  for (auto _ : state) {
    scene.touch(rt::Phase::Began, 350, 600, ++t);
    scene.touch(rt::Phase::Ended, 350, 600, ++t);
  }
}
BENCHMARK(BM_HitTestBusyScene);

}  // namespace
