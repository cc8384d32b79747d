// DesktopRuntime built headless: every piece present and wired, options honoured.
#include <gtest/gtest.h>

#include <fstream>

#include "runtime/EventLoop.h"
#include "runtime/backend/BackendTestDirs.h"
#include "runtime/desktop/DesktopPush.h"
#include "runtime/desktop/DesktopRuntime.h"
#include "runtime/sdl/Bitmap.h"

namespace rt {
namespace {

DesktopOptions headless(const test::TempDir& data, const test::TestAssets& assets) {
  DesktopOptions o;
  o.headless = true;
  o.fast = true;
  o.dataDir = data.path() / "anidado" / "datos";
  o.assetsDir = assets.str();
  return o;
}

TEST(BackendRuntimeTest, HeadlessDefaultsAndOverrides) {
  test::TempDir data;
  test::TestAssets assets;
  struct Case {
    const char* name;
    std::optional<int> w, h;
    std::string model;
    Orientation orientation;
    int wantW, wantH;
  } cases[] = {
      {"defaults", std::nullopt, std::nullopt, "Desktop", Orientation::Portrait, 1080, 1920},
      {"given", 750, 1334, "iPhone", Orientation::LandscapeLeft, 750, 1334},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    DesktopOptions o = headless(data, assets);
    o.pixelWidth = c.w, o.pixelHeight = c.h;
    o.model = c.model;
    o.orientation = c.orientation;
    o.nowEpoch = 1798020000;
    std::string error;
    auto d = DesktopRuntime::create(o, error);
    ASSERT_TRUE(d) << error;
    Runtime& rt = d->runtime();
    EXPECT_TRUE(d->headless());
    EXPECT_TRUE(rt.clock.isVirtual());
    EXPECT_EQ(rt.wifi, nullptr);
    EXPECT_EQ(rt.device.model, c.model);
    EXPECT_EQ(rt.device.pixelWidth, c.wantW);
    EXPECT_EQ(rt.device.pixelHeight, c.wantH);
    EXPECT_EQ(rt.device.orientation, c.orientation);
    EXPECT_EQ(rt.wall.epochSeconds(), 1798020000);
    EXPECT_TRUE(std::filesystem::is_directory(rt.dataDir));
    EXPECT_TRUE(std::filesystem::path(rt.dataDir).is_absolute());
  }
}

TEST(BackendRuntimeTest, PiecesWorkTogether) {
  test::TempDir data;
  test::TestAssets assets;
  std::string error;
  auto d = DesktopRuntime::create(headless(data, assets), error);
  ASSERT_TRUE(d) << error;
  Runtime& rt = d->runtime();
  EventLoop loop(rt, &d->frontend());

  rt.prefs.set("app", "ult_ventana", "medidor");
  EXPECT_TRUE(rt.creds.put("clave", "secreta"));
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(rt.dataDir) / "preferences"));
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(rt.dataDir) / "credentials"));

  std::vector<std::string> events;
  rt.push.registerForPush([&](const PushEvent& e) { events.push_back(e.type); });
  loop.runFor(DesktopPush::kRegistrationDelayMs + 10);
  EXPECT_EQ(events, std::vector<std::string>{"remoteRegistration"});

  // Texts are measured with the real fonts and drawn into the screenshot.
  rt.scene.rect(rt.scene.root(), 0, 0, 720, 1280).fill(Color{255, 255, 255, 255});
  Obj t = rt.scene.text(rt.scene.root(), TextDesc{"Registro Remoto Realizado", kAppFont, 30, 100, 182});
  EXPECT_GT(t.width(), 200);
  std::string shot = data.str() + "/shot.png";
  ASSERT_TRUE(loop.screenshot(shot));
  auto b = Bitmap::load(shot);
  ASSERT_TRUE(b);
  int dark = 0;
  for (int y = 182; y < 182 + 36; ++y)
    for (int x = 100; x < 100 + int(t.width()); ++x) dark += b->at(x, y).r < 128;
  EXPECT_GT(dark, 200);
  EXPECT_LT(dark, 36 * int(t.width()) / 2);

  // A later runtime on the same folder finds what was stored.
  d.reset();
  auto again = DesktopRuntime::create(headless(data, assets), error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(again->runtime().prefs.get("app", "ult_ventana"), "medidor");
  EXPECT_EQ(again->runtime().creds.get("clave"), "secreta");
}

TEST(BackendRuntimeTest, RefusesWhatCannotWork) {
  test::TempDir data;
  test::TestAssets assets;
  std::string error;
  DesktopOptions noCa = headless(data, assets);
  noCa.caFile = data.str() + "/no-existe.pem";
  EXPECT_FALSE(DesktopRuntime::create(noCa, error));
  EXPECT_NE(error.find("CA file"), std::string::npos) << error;

  DesktopOptions noDir = headless(data, assets);
  std::ofstream(data.path() / "fichero") << "x";
  noDir.dataDir = data.path() / "fichero" / "datos";
  error.clear();
  EXPECT_FALSE(DesktopRuntime::create(noDir, error));
  EXPECT_NE(error.find("data folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace rt
