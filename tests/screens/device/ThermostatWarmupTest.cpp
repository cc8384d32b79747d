// The thermostat's first data frame in a window (SDL's dummy video driver, the
// software renderer, the default window's scale): while the first status is
// awaited the loop makes ready what that frame draws, so the frame that shows
// the data reads no image file.
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "runtime/sdl/SdlFrontend.h"
#include "runtime/sdl/SdlTextMetrics.h"
#include "screens/device/DeviceScreenFixture.h"
#include "support/ScopedEnv.h"

namespace zelvo::test {
namespace {

struct WindowBackend {
  WindowBackend() {
    rt::SdlFrontendOptions o;
    o.fonts = &metrics.fonts();
    o.assetsDir = ZELVO_TEST_ASSETS;
    auto made = rt::SdlFrontend::create(o);
    if (made) frontend = std::move(made.value());
  }
  rt::TestRuntimeOptions options() {
    rt::TestRuntimeOptions o;
    o.metrics = &metrics;
    o.frontend = frontend.get();
    return o;
  }
  rt::ScopedEnv driver{"SDL_VIDEODRIVER", "dummy"};
  rt::ScopedEnv display{"DISPLAY", std::getenv("DISPLAY") ? std::getenv("DISPLAY") : ":0"};
  rt::SdlTextMetrics metrics{ZELVO_TEST_ASSETS};
  std::unique_ptr<rt::SdlFrontend> frontend;
};

struct ThermostatWarmupTest : WindowBackend, DeviceScreenTest {
  ThermostatWarmupTest() : DeviceScreenTest(options()) {}
};

TEST_F(ThermostatWarmupTest, TheFirstDataFrameReadsNoImageFile) {
  ASSERT_TRUE(frontend);
  ASSERT_FALSE(frontend->headless());
  // One zone and no trend: every image the data frame draws has a place known
  // before the data (the trend arrow follows the degrees' width).
  ThermostatRow room;
  room.tendencia = "";
  thermostatsReplyWith({room});
  thermostatScreen().escenaprincipal();
  t.settle();
  const size_t firstFrame = frontend->windowDecodedAssets();
  ASSERT_GT(firstFrame, 0u) << "the first frame draws the background";
  t.advance(520);
  ASSERT_FALSE(shows("Salon"));
  const size_t beforeData = frontend->windowDecodedAssets();
  EXPECT_GT(beforeData, firstFrame) << "nothing was made ready while the status was awaited";
  t.advance(100);
  ASSERT_TRUE(shows("Salon"));
  EXPECT_EQ(frontend->windowDecodedAssets(), beforeData) << "the data frame read image files";
  EXPECT_FALSE(t.trt.scene->warmPending());
}

}  // namespace
}  // namespace zelvo::test
