// SdlFrontend on a touch screen and a phone's display (SDL's dummy video driver
// stands in for both): one finger is the touch in canvas points, a second one and
// the mouse copies SDL makes are ignored; a phone's window fills the display and
// moves the canvas up to keep a focused field above the on-screen keyboard.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "runtime/backend/BackendTestDirs.h"
#include "runtime/sdl/SdlFrontend.h"
#include "support/ScopedEnv.h"

namespace rt {
namespace {

struct Frontends {
  ScopedEnv driver{"SDL_VIDEODRIVER", "dummy"};
  ScopedEnv display{"DISPLAY", std::getenv("DISPLAY") ? std::getenv("DISPLAY") : ":0"};
  test::TestAssets assets;

  std::unique_ptr<SdlFrontend> make(bool headless, bool phone = false) {
    SdlFrontendOptions o;
    o.assetsDir = assets.str();
    o.headless = headless;
    o.phone = phone;
    auto made = SdlFrontend::create(o);
    EXPECT_TRUE(made) << made.reason();
    return made ? std::move(made.value()) : nullptr;
  }
};

std::vector<InputEvent> poll(SdlFrontend& f) {
  std::vector<InputEvent> got;
  f.pollInput([&](const InputEvent& e) { got.push_back(e); });
  return got;
}

// What reaches SDL's queue: a finger as the touch backend delivers it (with the
// mouse copy of the first finger, through feedFinger), a bare finger event, or
// the real mouse's left button, or a mouse copy of a finger alone.
enum class Source { Touch, BareFinger, Mouse, MouseCopy };
struct Raw {
  Source source;
  Phase phase;
  float x, y;           // canvas points
  int64_t finger = 0;   // Touch, BareFinger
  int64_t touchId = 1;  // BareFinger; feedFinger's touch screen is 1
};
struct Touch {
  Phase phase;
  float x, y;
};

// The default window has the canvas's shape (405 x 720 for 720 x 1280), so a
// canvas point is the same fraction of the window in both modes.
void push(SdlFrontend& f, const Raw& r) {
  if (r.source == Source::Touch) {
    ASSERT_TRUE(f.feedFinger(r.phase, int(r.finger), r.x, r.y));
    return;
  }
  SDL_Event e{};
  const Uint32 window = f.window() ? SDL_GetWindowID(f.window()) : 0;
  if (r.source == Source::BareFinger) {
    e.type = r.phase == Phase::Began ? SDL_FINGERDOWN : r.phase == Phase::Moved ? SDL_FINGERMOTION : SDL_FINGERUP;
    e.tfinger.touchId = r.touchId;
    e.tfinger.fingerId = r.finger;
    e.tfinger.x = r.x / 720, e.tfinger.y = r.y / 1280;
    e.tfinger.windowID = window;
  } else {
    const float k = f.window() ? 405.0f / 720 : 1;  // headless: no mapping
    const int x = int(r.x * k), y = int(r.y * k);
    if (r.phase == Phase::Moved) {
      e.type = SDL_MOUSEMOTION;
      e.motion.windowID = window;
      e.motion.x = x, e.motion.y = y;
    } else {
      e.type = r.phase == Phase::Began ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.windowID = window;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x, e.button.y = y;
    }
    if (r.source == Source::MouseCopy) e.button.which = e.motion.which = SDL_TOUCH_MOUSEID;
  }
  SDL_PushEvent(&e);
}

TEST(SdlTouch, OneFingerIsTheTouchInCanvasPoints) {
  using enum Phase;
  const struct {
    const char* name;
    std::vector<Raw> raw;
    std::vector<Touch> want;
  } cases[] = {
      {"a tap arrives once, not again as its mouse copy",
       {{Source::Touch, Began, 360, 640}, {Source::Touch, Ended, 360, 640}},
       {{Began, 360, 640}, {Ended, 360, 640}}},
      {"a swipe is the touch's moves",
       {{Source::Touch, Began, 100, 1170},
        {Source::Touch, Moved, 300, 1170},
        {Source::Touch, Moved, 520, 1170},
        {Source::Touch, Ended, 520, 1170}},
       {{Began, 100, 1170}, {Moved, 300, 1170}, {Moved, 520, 1170}, {Ended, 520, 1170}}},
      {"a second finger while one is down is ignored",
       {{Source::Touch, Began, 100, 100},
        {Source::BareFinger, Began, 600, 600, 1},
        {Source::BareFinger, Moved, 610, 610, 1},
        {Source::Touch, Moved, 120, 100},
        {Source::BareFinger, Ended, 610, 610, 1},
        {Source::Touch, Ended, 120, 100}},
       {{Began, 100, 100}, {Moved, 120, 100}, {Ended, 120, 100}}},
      {"a second finger left down when the first lifts starts nothing",
       {{Source::Touch, Began, 100, 100},
        {Source::BareFinger, Began, 600, 600, 1},
        {Source::Touch, Ended, 100, 100},
        {Source::BareFinger, Moved, 610, 610, 1},
        {Source::BareFinger, Ended, 610, 610, 1},
        {Source::Touch, Began, 200, 200},
        {Source::Touch, Ended, 200, 200}},
       {{Began, 100, 100}, {Ended, 100, 100}, {Began, 200, 200}, {Ended, 200, 200}}},
      {"the same finger id on another touch screen is another finger",
       {{Source::Touch, Began, 100, 100}, {Source::BareFinger, Ended, 5, 5, 0, 2}, {Source::Touch, Ended, 100, 100}},
       {{Began, 100, 100}, {Ended, 100, 100}}},
      {"the mouse while a finger is down is ignored",
       {{Source::Touch, Began, 100, 100},
        {Source::Mouse, Began, 300, 300},
        {Source::Mouse, Moved, 310, 310},
        {Source::Mouse, Ended, 310, 310},
        {Source::Touch, Ended, 100, 100}},
       {{Began, 100, 100}, {Ended, 100, 100}}},
      {"the touches SDL makes from the mouse are dropped, the mouse kept",
       {{Source::BareFinger, Began, 50, 60, 0, SDL_MOUSE_TOUCHID},
        {Source::Mouse, Began, 50, 60},
        {Source::BareFinger, Ended, 50, 60, 0, SDL_MOUSE_TOUCHID},
        {Source::Mouse, Ended, 50, 60}},
       {{Began, 50, 60}, {Ended, 50, 60}}},
      {"a finger's mouse copies are never a touch of their own",
       {{Source::MouseCopy, Began, 300, 300},
        {Source::MouseCopy, Moved, 310, 310},
        {Source::MouseCopy, Ended, 310, 310}},
       {}},
  };
  Frontends frontends;
  for (bool headless : {false, true}) {
    auto f = frontends.make(headless);
    ASSERT_TRUE(f);
    ASSERT_EQ(f->headless(), headless);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (headless ? " (headless)" : " (window)"));
      poll(*f);
      for (const Raw& r : c.raw) push(*f, r);
      auto got = poll(*f);
      ASSERT_EQ(got.size(), c.want.size());
      for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].type, InputEvent::Type::Touch) << i;
        EXPECT_EQ(got[i].phase, c.want[i].phase) << i;
        EXPECT_NEAR(got[i].x, c.want[i].x, 2) << i;
        EXPECT_NEAR(got[i].y, c.want[i].y, 2) << i;
      }
    }
  }
}

TEST(SdlTouch, PhoneDisplaysAreTallAndSmall) {
  const struct {
    int w, h;
    float ddpi;
    bool phone;
  } cases[] = {
      {720, 1440, 330, true},    // PinePhone, 5.95"
      {1080, 2340, 400, true},   // 6.4"
      {1440, 3200, 500, true},   // 7.0"
      {1600, 2560, 300, false},  // a 10" tablet
      {1080, 1920, 92, false},   // a 24" monitor turned upright
      {2340, 1080, 400, false},  // a phone held sideways
      {720, 1440, 0, false},     // density unknown: only when asked
  };
  for (const auto& c : cases)
    EXPECT_EQ(phoneDisplay(c.w, c.h, c.ddpi), c.phone) << c.w << "x" << c.h << " at " << c.ddpi;
}

TEST(SdlTouch, KeyboardFollowsTheFocusOfItsKind) {
  Frontends frontends;
  auto f = frontends.make(false);
  ASSERT_TRUE(f);
  EXPECT_FALSE(f->phone());  // the dummy display tells no density
  const KeyboardRequest pin{.kind = FieldKind::Numeric, .x = 100, .y = 1000, .w = 300, .h = 60};
  f->setKeyboard(pin);
  EXPECT_TRUE(SDL_IsTextInputActive());
  ASSERT_TRUE(f->keyboard());
  EXPECT_EQ(f->keyboard()->kind, FieldKind::Numeric);
  EXPECT_EQ(f->lift(), 0) << "no on-screen keyboard covers a desktop window";
  f->setKeyboard(std::nullopt);
  EXPECT_FALSE(SDL_IsTextInputActive());
  EXPECT_FALSE(f->keyboard());
}

// The dummy display is 1024 x 768: the full-screen canvas is 0.6 pixels a point,
// 432 pixels wide from x = 296, and the keyboard's top, at 60 % of the height,
// is canvas y 768.
TEST(SdlTouch, PhoneKeepsTheFieldAboveTheKeyboard) {
  Frontends frontends;
  auto f = frontends.make(false, true);
  ASSERT_TRUE(f);
  ASSERT_TRUE(f->phone());
  EXPECT_EQ(f->windowPixelSize(), std::make_pair(1024, 768));
  DrawCommand background;
  background.kind = DrawKind::Rect;
  background.w = 720, background.h = 1280;
  background.hasFill = true;
  background.fill = Color{10, 120, 200, 255};
  f->present({background});

  // Beside the canvas: the screen's background, not black.
  SDL_Renderer* r = SDL_GetRenderer(f->window());
  ASSERT_NE(r, nullptr);
  Uint32 pixel = 0;
  // Read in the window's own pixels, not in the canvas's letterboxed points.
  SDL_RenderSetLogicalSize(r, 0, 0);
  SDL_RenderSetViewport(r, nullptr);
  SDL_RenderSetScale(r, 1, 1);
  const SDL_Rect side{20, 400, 1, 1};
  ASSERT_EQ(SDL_RenderReadPixels(r, &side, SDL_PIXELFORMAT_RGB888, &pixel, 4), 0) << SDL_GetError();
  EXPECT_EQ(pixel & 0xffffff, 0x0a78c8u);
  SDL_RenderSetLogicalSize(r, 720, 1280);

  const struct {
    const char* name;
    float fieldY;
    float lift;
  } cases[] = {
      {"a field above the keyboard stays", 200, 0},
      {"a field just above it stays", 692, 0},
      {"a field under it moves up to the margin above it", 1000, 1000 + 60 + 16 - 768},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    f->setKeyboard(KeyboardRequest{.kind = FieldKind::Plain, .x = 200, .y = c.fieldY, .w = 320, .h = 60});
    EXPECT_NEAR(f->lift(), c.lift, 0.5);
    poll(*f);
    // A press where the field now shows lands on the field in canvas points.
    const float shownY = (c.fieldY + 30 - c.lift) * 0.6f;
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(f->window());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 296 + int(360 * 0.6f), e.button.y = int(shownY);
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    // So does a finger there, its place a fraction of the window as a touch screen gives it.
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 7;
    finger.tfinger.windowID = SDL_GetWindowID(f->window());
    finger.tfinger.x = (296 + 250 * 0.6f) / 1024, finger.tfinger.y = shownY / 768;
    SDL_PushEvent(&finger);
    finger.type = SDL_FINGERUP;
    SDL_PushEvent(&finger);
    auto got = poll(*f);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_NEAR(got[0].x, 360, 3);
    EXPECT_NEAR(got[2].x, 250, 3);
    for (size_t i : {0, 2}) EXPECT_NEAR(got[i].y, c.fieldY + 30, 3) << i;
  }
  // The keyboard going while a finger is down does not move the touch.
  ASSERT_GT(f->lift(), 0);
  ASSERT_TRUE(f->feedFinger(Phase::Began, 0, 360, 1030));
  auto began = poll(*f);
  f->setKeyboard(std::nullopt);
  EXPECT_EQ(f->lift(), 0);
  EXPECT_FALSE(SDL_IsTextInputActive());
  SDL_Event up{};
  up.type = SDL_FINGERUP;
  up.tfinger.touchId = 1;
  up.tfinger.windowID = SDL_GetWindowID(f->window());
  up.tfinger.x = 0.5f, up.tfinger.y = (1030 - 308) * 0.6f / 768;
  SDL_PushEvent(&up);
  auto ended = poll(*f);
  ASSERT_EQ(began.size(), 1u);
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_NEAR(began[0].y, 1030, 3);
  EXPECT_NEAR(ended[0].y, 1030, 3);
}

}  // namespace
}  // namespace rt
