#pragma once
// The real fonts and the software renderer for a headless test app, made before
// the app that measures with them: screenshots and golden images look as the app
// does. Screenshots go to $ZELVO_SCREENSHOT_DIR, or to "screenshots" beside the
// build's assets.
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
    std::string error;
    frontend = rt::SdlFrontend::create(o, error);
    std::filesystem::create_directories(shotsDir());
  }
  rt::TestRuntimeOptions options() {
    rt::TestRuntimeOptions o;
    o.metrics = &metrics;
    o.frontend = frontend.get();
    return o;
  }
  rt::SdlTextMetrics metrics{ZELVO_TEST_ASSETS};
  std::unique_ptr<rt::SdlFrontend> frontend;
};

}  // namespace zelvo::test
