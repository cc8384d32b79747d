#pragma once
// The real fonts and the software renderer for a headless test app, made before
// the app that measures with them: screenshots and golden images look as the app
// does. Screenshots go to $ZELVO_SCREENSHOT_DIR, or to "screenshots" beside the
// build's assets; `shootAtWindowScale` draws a frame as the default window shows
// it (405 x 720 pixels).
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "runtime/fake/TestRuntime.h"
#include "runtime/sdl/SdlFrontend.h"
#include "runtime/sdl/SdlTextMetrics.h"

namespace zelvo::test {

inline std::filesystem::path shotsDir() {
  if (const char* dir = std::getenv("ZELVO_SCREENSHOT_DIR")) return dir;
  return std::filesystem::path(ZELVO_TEST_ASSETS).parent_path() / "screenshots";
}

struct SdlBackend {
  SdlBackend() {
    rt::SdlFrontendOptions o;
    o.headless = true;
    o.fonts = &metrics.fonts();
    o.assetsDir = ZELVO_TEST_ASSETS;
    auto made = rt::SdlFrontend::create(o);
    if (made) frontend = std::move(made.value());
    std::filesystem::create_directories(shotsDir());
  }
  rt::TestRuntimeOptions options() {
    rt::TestRuntimeOptions o;
    o.metrics = &metrics;
    o.frontend = frontend.get();
    return o;
  }
  // The frame drawn at the default window's scale, written to `path`.
  bool shootAtWindowScale(const rt::DrawList& frame, const std::string& path) {
    if (!windowScale) {
      rt::SdlFrontendOptions o;
      o.headless = true;
      o.fonts = &metrics.fonts();
      o.assetsDir = ZELVO_TEST_ASSETS;
      o.screenshotScale = float(o.windowWidth) / float(rt::SdlFrontend::kCanvasWidth);
      auto made = rt::SdlFrontend::create(o);
      if (made) windowScale = std::move(made.value());
    }
    return windowScale && windowScale->screenshot(frame, path);
  }

  rt::SdlTextMetrics metrics{ZELVO_TEST_ASSETS};
  std::unique_ptr<rt::SdlFrontend> frontend;
  std::unique_ptr<rt::SdlFrontend> windowScale;
};

}  // namespace zelvo::test
