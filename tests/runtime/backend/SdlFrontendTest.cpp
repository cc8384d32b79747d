// SdlFrontend with a window (SDL's dummy video driver stands in for a display):
// mouse as the finger in canvas points, text input following the focus, quit,
// and screenshots identical to headless ones.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <SDL.h>
#include <gtest/gtest.h>

#include "runtime/backend/BackendTestDirs.h"
#include "runtime/sdl/SdlFrontend.h"
#include "support/ScopedEnv.h"

namespace rt {
namespace {

// Gives each test a frontend with a window and synthetic SDL events to feed it. Members are built
// before SetUp() runs, so the environment is in place when the frontend is created; the frontend
// is declared last and therefore destroyed first, while the assets and the environment still
// stand.
class SdlFrontendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SdlFrontendOptions o;
    o.assetsDir = assets.str();
    auto made = SdlFrontend::create(o);
    ASSERT_TRUE(made) << made.reason();
    frontend = std::move(made.value());
    ASSERT_FALSE(frontend->headless());
  }

  // Tests also call this first and ignore the result, to empty the queue of whatever opening the
  // window left there.
  std::vector<InputEvent> poll() {
    std::vector<InputEvent> got;
    frontend->pollInput([&](const InputEvent& e) { got.push_back(e); });
    return got;
  }

  // Coordinates are in window pixels, not canvas points. The rest of the event stays zero,
  // including the motion's button state, so a drag can only be told from the button press pushed
  // before it.
  void mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    Uint32 window = SDL_GetWindowID(frontend->window());
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = window;
      e.motion.x = x, e.motion.y = y;
    } else {
      e.button.windowID = window;
      e.button.button = button;
      e.button.x = x, e.button.y = y;
    }
    SDL_PushEvent(&e);
  }

  ScopedEnv driver{"SDL_VIDEODRIVER", "dummy"};
  // A DISPLAY already set is kept, otherwise :0 is put there. The dummy driver never connects to
  // it, so no X server has to run.
  ScopedEnv display{"DISPLAY", std::getenv("DISPLAY") ? std::getenv("DISPLAY") : ":0"};
  test::TestAssets assets;
  std::unique_ptr<SdlFrontend> frontend;
};

// 405 x 720 is the 720 x 1280 canvas at 0.5625.
TEST_F(SdlFrontendTest, WindowOfDefaultSize) {
  auto size = frontend->windowPixelSize();
  ASSERT_TRUE(size);
  EXPECT_EQ(size->first, 405);
  EXPECT_EQ(size->second, 720);
  frontend->present({});
  frontend->waitInput(1);
}

// A window pixel is 1280 / 720, about 1.78 canvas points: a press at (202, 360) lands near (359.1,
// 640) and the release at (404, 719) near (718.2, 1278.2). The tolerance of 2 therefore allows
// about one window pixel of rounding. The last motion comes after the release and must give
// nothing.
TEST_F(SdlFrontendTest, MouseIsTheFingerInCanvasPoints) {
  poll();
  mouse(SDL_MOUSEMOTION, 10, 10);                          // hovering: nothing
  mouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_RIGHT);  // other buttons: nothing
  mouse(SDL_MOUSEBUTTONDOWN, 202, 360);
  mouse(SDL_MOUSEMOTION, 0, 0);
  mouse(SDL_MOUSEBUTTONUP, 404, 719);
  mouse(SDL_MOUSEMOTION, 50, 50);
  auto got = poll();
  // Fatal on purpose: the loop below indexes want by got's size.
  ASSERT_EQ(got.size(), 3u);
  struct Want {
    Phase phase;
    float x, y;
  } want[] = {{Phase::Began, 360, 640}, {Phase::Moved, 0, 0}, {Phase::Ended, 718, 1278}};
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].type, InputEvent::Type::Touch);
    EXPECT_EQ(got[i].phase, want[i].phase) << i;
    EXPECT_NEAR(got[i].x, want[i].x, 2) << i;
    EXPECT_NEAR(got[i].y, want[i].y, 2) << i;
  }
}

TEST_F(SdlFrontendTest, TextInputFollowsTheFocus) {
  poll();
  auto typed = [](const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    SDL_PushEvent(&e);
  };
  auto key = [](SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    SDL_PushEvent(&e);
  };
  // No field has the focus yet, so both the text and the backspace must be dropped.
  typed("x");
  key(SDLK_BACKSPACE);
  EXPECT_TRUE(poll().empty());
  frontend->setKeyboard(KeyboardRequest{.kind = FieldKind::Plain, .x = 100, .y = 300, .w = 300, .h = 50});
  typed("ñ");
  // A letter key gives no event of its own, because its character arrives as SDL_TEXTINPUT;
  // passing both on would type it twice. Backspace has no text, so it must come from the key.
  key(SDLK_a);
  key(SDLK_BACKSPACE);
  auto got = poll();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].type, InputEvent::Type::Text);
  EXPECT_EQ(got[0].text, "ñ");
  EXPECT_EQ(got[1].type, InputEvent::Type::Backspace);
  frontend->setKeyboard(std::nullopt);
  typed("y");
  EXPECT_TRUE(poll().empty());
}

TEST_F(SdlFrontendTest, CloseIsQuit) {
  poll();
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  auto got = poll();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].type, InputEvent::Type::Quit);
}

// Draws the same list through a windowed and a headless frontend, both alive at once, and compares
// the PNG files byte for byte. The list holds a shape and an accented text, so both ways of
// drawing are covered.
TEST_F(SdlFrontendTest, ScreenshotsMatchHeadlessOnes) {
  DrawCommand c;
  c.kind = DrawKind::Circle;
  c.x = 100, c.y = 100, c.w = c.h = 300, c.radius = 150;
  c.fill = Color{200, 60, 20, 255};
  DrawCommand t;
  t.kind = DrawKind::Text;
  t.text = "Señal ¿buena?";
  t.font = "system";
  t.fontSize = 40;
  t.x = 50, t.y = 600;
  DrawList list{c, t};
  test::TempDir out;
  frontend->present(list);
  // Fatal if it fails, since two missing files would both read as empty and compare equal.
  ASSERT_TRUE(frontend->screenshot(list, out.str() + "/window.png"));

  SdlFrontendOptions o;
  o.headless = true;
  o.assetsDir = assets.str();
  auto made = SdlFrontend::create(o);
  ASSERT_TRUE(made) << made.reason();
  auto headless = std::move(made.value());
  ASSERT_TRUE(headless->screenshot(list, out.str() + "/headless.png"));
  auto read = [](const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  EXPECT_EQ(read(out.str() + "/window.png"), read(out.str() + "/headless.png"));
}

// A window opened when the loop first waits long enough: before that no video,
// no input, frames kept; a wake that comes before still ends the first wait;
// text input asked for meanwhile is on once the window is there.
TEST(SdlFrontendWhenIdle, TheWindowOpensAtTheFirstLongWait) {
  ScopedEnv driver{"SDL_VIDEODRIVER", "dummy"};
  ScopedEnv display{"DISPLAY", std::getenv("DISPLAY") ? std::getenv("DISPLAY") : ":0"};
  test::TestAssets assets;
  SdlFrontendOptions o;
  o.assetsDir = assets.str();
  o.openWindowWhenIdle = true;
  auto made = SdlFrontend::create(o);
  ASSERT_TRUE(made) << made.reason();
  auto f = std::move(made.value());
  EXPECT_FALSE(f->headless());
  EXPECT_EQ(f->window(), nullptr);
  // SDL_WasInit() speaks for the whole process, so this also needs earlier tests to have shut
  // video down.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  EXPECT_EQ(f->windowPixelSize(), std::make_pair(405, 720));
  DrawCommand c;
  c.kind = DrawKind::Rect;
  c.w = 720, c.h = 1280;
  c.hasFill = true;
  c.fill = Color{10, 20, 30, 255};
  f->present({c});
  f->setKeyboard(KeyboardRequest{.kind = FieldKind::Numeric, .x = 100, .y = 300, .w = 300, .h = 50});
  int events = 0;
  f->pollInput([&](const InputEvent&) { ++events; });
  // One millisecond short of the threshold, so the window must stay closed.
  f->waitInput(SdlFrontend::kIdleOpenMs - 1);
  EXPECT_EQ(f->window(), nullptr);

  // Sent while nobody waits, so it has to be remembered. The wait that follows is long enough to
  // open the window, and must then return early: the limit of 30 seconds is half the wait asked
  // for, which leaves a slow machine ample time to open it.
  f->wake();
  const auto start = std::chrono::steady_clock::now();
  f->waitInput(60000);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << "the wake was lost";
  ASSERT_NE(f->window(), nullptr);
  EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  // The keyboard was requested before there was a window, so the request must have been kept and
  // applied on opening.
  EXPECT_TRUE(SDL_IsTextInputActive());
  EXPECT_EQ(f->windowPixelSize(), std::make_pair(405, 720));
  EXPECT_EQ(events, 0);
}

// Mesa's software rasterisers, as their GL_RENDERER strings read, lead to SDL's
// software renderer; real GPUs and virtual ones keep OpenGL.
TEST(SdlFrontendRenderer, SoftwareRasterisersAreKnownByName) {
  // The Radeon entry holds "LLVM" and is still hardware, so matching that word alone would be
  // wrong; the list also mixes upper and lower case. An empty name counts as not software.
  const struct {
    const char* glRenderer;
    bool software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Mesa X11 swrast", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
      {"virgl", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(SdlFrontend::softwareRasteriser(c.glRenderer), c.software) << c.glRenderer;
}

}  // namespace
}  // namespace rt
