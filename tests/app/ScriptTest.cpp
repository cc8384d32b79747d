/*
 * Follows a script from its text to its effect: parseScript splits the text into commands that
 * carry their line number and words, and a ScriptRunner carries them out on a TestRuntime's loop.
 * Texts, timers and fields are put straight into that runtime, with no app behind them.
 * ScriptFixture joins both steps in run(), which reports a parse refusal and a failed command
 * through the same error string. Tests needing their own frontend or hooks build the runtime
 * themselves.
 */
#include <gtest/gtest.h>

#include "app/Script.h"
#include "runtime/fake/TestRuntime.h"

namespace {

TEST(ScriptParse, WordsQuotesAndComments) {
  auto parsed =
      zelvo::parseScript("# a tour\ntap 10 20\n\n  tap-text \"Ajustes de Salon\" 2 # the second\nwait-text Hola");
  ASSERT_TRUE(parsed) << parsed.reason();
  const auto& cmds = parsed.value();
  ASSERT_EQ(cmds.size(), 3u);
  EXPECT_EQ(cmds[0].line, 2);
  EXPECT_EQ(cmds[0].words, (std::vector<std::string>{"tap", "10", "20"}));
  EXPECT_EQ(cmds[1].words, (std::vector<std::string>{"tap-text", "Ajustes de Salon", "2"}));
  EXPECT_EQ(cmds[2].line, 5);
  auto open = zelvo::parseScript("type \"open");
  ASSERT_FALSE(open);
  EXPECT_NE(open.reason().find("line 1"), std::string::npos);
}

// `runner` is built from trt's loop, so `trt` must stay declared before it.
struct ScriptFixture : ::testing::Test {
  rt::TestRuntime trt;
  zelvo::ScriptRunner runner{trt.loop()};
  bool run(const std::string& text, std::string& error) {
    auto cmds = zelvo::parseScript(text);
    if (!cmds) {
      error = cmds.reason();
      return false;
    }
    auto ran = runner.run(cmds.value());
    error = ran ? "" : ran.reason();
    return bool(ran);
  }
};

TEST_F(ScriptFixture, TapTextHitsTheNthTextAndWaitTextWaitsForTimers) {
  std::vector<std::string> tapped;
  for (int i = 0; i < 2; ++i) {
    rt::Obj t = trt.scene->text(trt.scene->root(), {.text = "Borrar", .x = 100, .y = 100.0f + 200 * i});
    // `i` is captured by value because the handler runs after the loop has ended. The script
    // counts matches from 1, so "Borrar 2" reaches the text at y = 300, which is "row1".
    t.onTouch([&, i](const rt::TouchEvent& e) {
      if (e.phase == rt::Phase::Ended) tapped.push_back("row" + std::to_string(i));
      return true;
    });
  }
  // The text appears at 3000 ms, within the 5000 ms the script allows.
  rt::Timer later = trt.timers->after(3000, [&] { trt.scene->text(trt.scene->root(), {.text = "Listo", .y = 900}); });
  std::string error;
  EXPECT_TRUE(run("tap-text Borrar 2\nwait-text Listo 5000\nexpect-no-text Nada", error)) << error;
  EXPECT_EQ(tapped, std::vector<std::string>{"row1"});
}

TEST_F(ScriptFixture, FailuresNameTheLine) {
  std::string error;
  EXPECT_FALSE(run("wait 10\nwait-text Nunca 200", error));
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  EXPECT_FALSE(run("tap 1", error));
  EXPECT_NE(error.find("usage"), std::string::npos);
  // No field has been created here, so number 1 does not exist; "fly" below is no command at all.
  EXPECT_FALSE(run("field 1 hola", error));
  EXPECT_FALSE(run("fly 1 2", error));
}

// The finger commands go to the platform's own input, in order; a platform
// without a touch screen fails the line.
TEST(ScriptFingers, FingersGoToThePlatformAndFailWhereItHasNone) {
  struct Fed {
    rt::Phase phase;
    int finger;
    float x, y;
    bool operator==(const Fed&) const = default;
  };
  // Records what the runner feeds it; takesFingers = false plays a platform without a touch
  // screen. It is declared before the runtime that holds its address, and so outlives it.
  struct TouchScreen : rt::Frontend {
    bool takesFingers = true;
    std::vector<Fed> fed;
    void pollInput(const std::function<void(const rt::InputEvent&)>&) override {}
    void present(const rt::DrawList&) override {}
    bool screenshot(const rt::DrawList&, const std::string&) override { return true; }
    void waitInput(int) override {}
    void setKeyboard(const std::optional<rt::KeyboardRequest>&) override {}
    bool feedFinger(rt::Phase phase, int finger, float x, float y) override {
      if (takesFingers) fed.push_back({phase, finger, x, y});
      return takesFingers;
    }
  } screen;
  rt::TestRuntime trt(rt::TestRuntimeOptions{.frontend = &screen});
  zelvo::ScriptRunner runner{trt.loop()};
  auto run = [&](const std::string& text) {
    auto cmds = zelvo::parseScript(text);
    EXPECT_TRUE(cmds);
    return runner.run(cmds.value());
  };
  using enum rt::Phase;
  auto ran = run("finger-tap 10 20\nfinger-down 5 6 1\nfinger-up 5 6 1\nfinger-swipe 0 300 100 300 2");
  ASSERT_TRUE(ran) << ran.reason();
  // Without a finger number, finger 0 is used. The swipe's two steps from x = 0 to 100 give moves
  // at 50 and 100, then the end at the last point.
  const std::vector<Fed> want = {{Began, 0, 10, 20}, {Ended, 0, 10, 20},  {Began, 1, 5, 6},     {Ended, 1, 5, 6},
                                 {Began, 0, 0, 300}, {Moved, 0, 50, 300}, {Moved, 0, 100, 300}, {Ended, 0, 100, 300}};
  EXPECT_EQ(screen.fed, want);
  // In turn: finger number 10, a missing y, and an x that is no number.
  for (const char* bad : {"finger-down 1 2 10", "finger-tap 1", "finger-move x 2"}) {
    auto refused = run(bad);
    EXPECT_FALSE(refused) << bad;
  }
  screen.takesFingers = false;
  auto none = run("wait 10\nfinger-tap 10 20");
  ASSERT_FALSE(none);
  EXPECT_NE(none.reason().find("line 2: this platform takes no finger events"), std::string::npos) << none.reason();
}

TEST_F(ScriptFixture, FieldGivesFocusAndText) {
  rt::TextField lower = trt.fields.create({.x = 10, .y = 300});
  rt::TextField upper = trt.fields.create({.x = 10, .y = 100});
  std::string error;
  EXPECT_TRUE(run("field 2 \"Casa de campo\"\ntype \" norte\"", error)) << error;
  // Fields are numbered by place on the screen, top first, so field 2 is `lower` although it was
  // created first. "type" then adds to the field that kept the focus.
  EXPECT_EQ(lower.text(), "Casa de campo norte");
  EXPECT_EQ(upper.text(), "");
}

}  // namespace

namespace {

TEST_F(ScriptFixture, TextsUnderAnOpaqueBackgroundDrawnLaterAreNotVisible) {
  trt.scene->text(trt.scene->root(), {.text = " Inicio Principal Desktop", .x = 200, .y = 112});
  trt.scene->image(trt.scene->root(), "images/color_fondo.png", 0, 0, 720, 1280);
  trt.scene->text(trt.scene->root(), {.text = "Principal", .x = 22, .y = 1219});
  auto shown = runner.visibleTexts();
  // Draw order decides: the image covers the text drawn before it, and "Principal" comes after it.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Principal");
}

}  // namespace

namespace {

TEST(ScriptFields, WaitFieldWaitsForTheStateAndNamesItWhenItDoesNotCome) {
  rt::TestRuntime trt;
  std::string modo = "ZELVO";
  zelvo::ScriptHooks hooks;
  hooks.readField = [&](const std::string& name) -> std::optional<std::string> {
    if (name == "modo") return modo;
    return std::nullopt;
  };
  zelvo::ScriptRunner runner(trt.loop(), hooks);
  // The second command, begun at 0 ms, is met at 6500, inside its limit of 7000. The third then
  // waits 100 ms for a value that never comes, and the error names the value found.
  rt::Timer t = trt.timers->after(6500, [&] { modo = "MANUAL"; });
  auto cmds = zelvo::parseScript("expect-field modo ZELVO\nwait-field modo MANUAL 7000\nwait-field modo OFF 100");
  ASSERT_TRUE(cmds);
  auto ran = runner.run(cmds.value());
  ASSERT_FALSE(ran);
  EXPECT_NE(ran.reason().find("line 3: modo is MANUAL, not OFF"), std::string::npos) << ran.reason();
  EXPECT_GE(trt.clock.now(), 6500);
  // The hook returns nothing for a name it does not know, which is reported as "(absent)" and not
  // as an empty value.
  auto absent = zelvo::parseScript("expect-field pass x");
  ASSERT_TRUE(absent);
  ran = runner.run(absent.value());
  ASSERT_FALSE(ran);
  EXPECT_NE(ran.reason().find("(absent)"), std::string::npos);
}

}  // namespace
