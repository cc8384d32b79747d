/*
 * Shows notices in a test app, touches them, and reads the outcome from the drawn scene and from
 * the shared state. A notice comes from aviso, or from ask, which also returns a timer waiting for
 * the answer. A touch sets respuesta and takes the notice down at once, but the callback runs only
 * at a later tick of the wait, so a test has to advance the clock before it looks at what was
 * received. Throughout, aviso_mostrado tells whether a notice is up and pretime when the last
 * touch was accepted.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Notices.h"
#include "support/TestApp.h"

namespace zelvo::test {
namespace {

struct NoticesTest : ::testing::Test {
  TestApp t;
  Notices& notices() { return *t.app->notices; }
  int64_t now() const { return t.trt.clock.now(); }

  // The box starts at x 120, y 350 and is 400 high and 500 wide, so it covers 120 to 620 across
  // and 350 to 750 down. The touch positions in the tests below rely on these edges.
  static NoticeDesc desc(const std::string& title, const std::string& kind) {
    return NoticeDesc{title, {"uno", "dos", "tres", "cuatro", "cinco"}, 120, 350, 400, 500, kind};
  }

  // Copies the commands out, so the result still holds after the scene changes.
  std::vector<rt::DrawCommand> images(const std::string& file) const {
    std::vector<rt::DrawCommand> out;
    for (auto& c : t.trt.scene->drawList())
      if (c.kind == rt::DrawKind::Image && c.image == file) out.push_back(c);
    return out;
  }

  // A full-canvas object below the notices that counts the touches reaching it.
  int below = 0;
  // Call it before showing a notice, so that the notice lies on top. Counting only the start of a
  // touch makes one tap count once.
  void addScreenBelow() {
    t.trt.scene->rect(t.trt.scene->root(), 0, 0, 720, 1280).noFill().onTouch([this](const rt::TouchEvent& e) {
      if (e.phase == rt::Phase::Began) ++below;
      return true;
    });
  }
};

// With this box the title's top is 100 + 42 = 142 and its centre 40 + 300 - 25 = 315, while " SI"
// is centred at 40 + 198 - 5 = 233. Height and width differ from the usual box, so swapping them
// would show.
TEST_F(NoticesTest, LayoutFollowsTheTable) {
  // An uncommon box, so that every offset shows.
  const float x = 40, y = 100, h = 450, w = 600;
  struct Case {
    std::string kind, text;
    float top, centre;
  };
  const std::vector<Case> cases = {
      {"c", "Titulo", y + 42, x + w / 2 - 25},
      {"c", "uno", y + 112, x + w / 2 - 5},
      {"c", "dos", y + 147, x + w / 2 - 5},
      {"c", "tres", y + 182, x + w / 2 - 5},
      {"c", "cuatro", y + 217, x + w / 2 - 5},
      {"c", "cinco", y + 250, x + w / 2 - 5},
      {"c", " SI", y + 320, x + 0.33f * w - 5},
      {"c", " NO", y + 320, x + 0.66f * w - 5},
      {"a", " Pulse para cerrar", y + 340, x + w / 2 - 5},
      {"ok", " OK", y + 340, x + w / 2 - 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind + " / " + c.text);
    notices().aviso(NoticeDesc{"Titulo", {"uno", "dos", "tres", "cuatro", "cinco"}, x, y, h, w, c.kind});
    auto found = t.findText(c.text);
    ASSERT_TRUE(found);
    EXPECT_FLOAT_EQ(found->y, c.top);
    // The centre is compared because the left edge moves with the measured width of the text.
    EXPECT_NEAR(found->x + found->w / 2, c.centre, 0.01);
  }
  auto boxes = images("images/subfondoblanco.png");
  ASSERT_EQ(boxes.size(), 1u);  // each notice replaced the one before
  EXPECT_FLOAT_EQ(boxes[0].x, x);
  EXPECT_FLOAT_EQ(boxes[0].y, y);
  EXPECT_FLOAT_EQ(boxes[0].w, w);
  EXPECT_FLOAT_EQ(boxes[0].h, h);
}

TEST_F(NoticesTest, FontsAndSizes) {
  notices().aviso(desc("Titulo", "c"));
  struct Case {
    std::string text, font;
    float size;
  };
  for (const Case& c : std::vector<Case>{{"Titulo", rt::kSystemBoldFont, 34},
                                         {"uno", rt::kSystemFont, 30},
                                         {" SI", rt::kSystemFont, 28},
                                         {" NO", rt::kSystemFont, 28}}) {
    // Without this flag, a text that was never drawn would pass, as no check inside the loop would
    // run.
    bool seen = false;
    for (auto& d : t.trt.scene->drawList())
      if (d.kind == rt::DrawKind::Text && d.text == c.text) {
        seen = true;
        EXPECT_EQ(d.font, c.font) << c.text;
        EXPECT_FLOAT_EQ(d.fontSize, c.size) << c.text;
      }
    EXPECT_TRUE(seen) << c.text;
  }
}

TEST_F(NoticesTest, ANewNoticeReplacesTheOldAndStopsItsWait) {
  std::vector<std::string> first, second;
  rt::Timer w1 = notices().ask(desc("Primera", "c"), [&](const std::string& a) { first.push_back(a); });
  t.advance(100);
  t.datos().respuesta = "SI";  // a stray answer left by someone else
  rt::Timer w2 = notices().ask(desc("Segunda", "c"), [&](const std::string& a) { second.push_back(a); });
  // Showing a notice clears the stray answer; otherwise the second wait would take "SI" at its
  // first tick though nobody had touched anything.
  EXPECT_FALSE(t.datos().respuesta);
  EXPECT_EQ(t.datos().aviso_mostrado, "SI");
  EXPECT_FALSE(t.hasText("Primera"));
  EXPECT_TRUE(t.hasText("Segunda"));
  // One title, five lines and two choices: nothing of the first notice is left among the texts.
  EXPECT_EQ(t.texts().size(), 1u + 5u + 2u);

  // The second is answered before either wait ticks; the first wait ticks first.
  ASSERT_TRUE(t.tapText(" SI"));
  t.advance(2000);
  // The first wait was stopped when its notice was replaced unanswered, so it cannot take the
  // answer meant for the second.
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(second, std::vector<std::string>{"SI"});
  EXPECT_FALSE(t.datos().respuesta);  // every tick ends with it absent
}

TEST_F(NoticesTest, AnswerAtTheStartOfTheTouch) {
  for (std::string choice : {" SI", " NO"}) {
    SCOPED_TRACE(choice);
    addScreenBelow();
    below = 0;
    notices().aviso(desc("Pregunta", "c"));
    auto target = t.findText(choice);
    ASSERT_TRUE(target);
    // Off the text but inside the finger-sized target.
    t.press(target->x + target->w / 2 + 55, target->y + target->h / 2 + 25);
    // The drawn choice begins with a space that the stored answer does not have: " SI" gives "SI".
    EXPECT_EQ(t.datos().respuesta, choice.substr(1));
    EXPECT_EQ(t.datos().aviso_mostrado, "NO");
    EXPECT_FALSE(t.hasText("Pregunta"));
    // The notice is already gone when the finger lifts, and the rest of that touch must still not
    // reach the screen below.
    t.release(target->x, target->y);
    EXPECT_EQ(below, 0);
  }
}

TEST_F(NoticesTest, TouchingTheBoxOfAQuestionDoesNothing) {
  addScreenBelow();
  notices().aviso(desc("Pregunta", "c"));
  // Waiting first rules out the 200 ms guard as the reason why the question stays. Both taps are
  // inside the box but well above the choices, which start at y 670.
  t.advance(1000);
  t.tap(130, 360);
  t.tap(360, 500);
  EXPECT_TRUE(t.hasText("Pregunta"));
  EXPECT_FALSE(t.datos().respuesta);
  EXPECT_EQ(t.datos().aviso_mostrado, "SI");
  EXPECT_EQ(below, 0);
}

TEST_F(NoticesTest, InformationClosesOnlyMoreThan200msAfterTheLastAcceptedTouch) {
  t.advance(5000);
  notices().aviso(desc("Info", "a"));
  t.g().pretime = now();  // as if a button had just been touched
  const int64_t base = now();

  t.press(300, 500);
  t.advance(200);
  t.release(300, 500);  // ended exactly 200 ms later: stays
  EXPECT_TRUE(t.hasText("Info"));
  // A refused touch must leave pretime alone. If it moved the time forward, the next touch, ending
  // 1 ms later, would be refused as well.
  EXPECT_EQ(t.g().pretime, base);

  t.press(300, 500);
  t.advance(1);
  t.release(300, 500);  // 201 ms
  EXPECT_FALSE(t.hasText("Info"));
  EXPECT_EQ(t.datos().aviso_mostrado, "NO");
  EXPECT_EQ(t.g().pretime, base + 201);
  // Information asks nothing, so closing it leaves no answer behind.
  EXPECT_FALSE(t.datos().respuesta);
}

TEST_F(NoticesTest, InformationStaysOnTouchesThatBeganButDidNotEnd) {
  notices().aviso(desc("Info", "a"));
  // Puts the touch well past the 200 ms guard, so only its phase can decide.
  t.advance(1000);
  t.press(300, 500);
  t.move(310, 520);
  EXPECT_TRUE(t.hasText("Info"));
  t.release(310, 520);
  EXPECT_FALSE(t.hasText("Info"));
}

TEST_F(NoticesTest, AcknowledgeAnswersAtAnyTouchAnywhereOnTheBox) {
  std::vector<std::string> got;
  rt::Timer w = notices().ask(desc("Aviso", "ok"), [&](const std::string& a) { got.push_back(a); });
  t.press(125, 355);  // the box's corner, far from " OK"
  EXPECT_EQ(t.datos().respuesta, "SI");
  EXPECT_EQ(t.datos().aviso_mostrado, "NO");
  EXPECT_FALSE(t.hasText("Aviso"));
  t.release(125, 355);
  // The answer was stored at the press; the callback still needs a tick of the wait.
  t.advance(1000);
  EXPECT_EQ(got, std::vector<std::string>{"SI"});
}

TEST_F(NoticesTest, TouchesBesideTheBoxReachTheScreenBelow) {
  addScreenBelow();
  for (std::string kind : {"a", "c", "ok"}) {
    SCOPED_TRACE(kind);
    below = 0;
    notices().aviso(desc("Aviso", kind));
    t.tap(60, 500);   // left of the box
    t.tap(360, 800);  // under it
    EXPECT_EQ(below, 2);
    EXPECT_TRUE(t.hasText("Aviso"));
    // This tap comes last because a touch on the box can close the notice, and the check that it
    // is still shown has to come before.
    t.tap(360, 400);  // on the box
    EXPECT_EQ(below, 2);
  }
}

// The wait ticks at start + 750 and start + 1500. The first tick finds no answer and the wait goes
// on; the touch at start + 800 is delivered at the second. Later ticks deliver nothing more, so
// the callback runs once.
TEST_F(NoticesTest, WaitActsAtItsNextTickWithTheCallersPeriod) {
  std::vector<std::pair<int64_t, std::string>> got;
  const int64_t start = now();
  rt::Timer w = notices().ask(
      desc("Calibrar", "c"),
      [&](const std::string& a) {
        got.push_back({now(), a});
      },
      750);
  t.advance(800);
  EXPECT_TRUE(got.empty());
  ASSERT_TRUE(t.tapText(" NO"));  // answered at start + 800
  t.advance(3000);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].first, start + 1500);
  EXPECT_EQ(got[0].second, "NO");
}

TEST_F(NoticesTest, AnAnswerBelongsToItsNotice) {
  // The first question is answered, and a second one shown, before the first wait ticks:
  // the first wait still gets its answer, and the second's wait does not take it.
  std::vector<std::string> first, second;
  rt::Timer w1 = notices().ask(desc("Primera", "c"), [&](const std::string& a) { first.push_back(a); });
  ASSERT_TRUE(t.tapText(" NO"));
  // As showing a notice clears respuesta, the first answer has to be kept for its own wait from
  // the touch on; reading respuesta at the tick would be too late.
  rt::Timer w2 = notices().ask(desc("Segunda", "c"), [&](const std::string& a) { second.push_back(a); });
  t.advance(3000);
  EXPECT_EQ(first, std::vector<std::string>{"NO"});
  EXPECT_TRUE(second.empty());
  EXPECT_TRUE(t.hasText("Segunda"));
}

TEST_F(NoticesTest, CleanUpStopsTheWaitAndCancellingIsHarmless) {
  int calls = 0;
  rt::Timer w = notices().ask(desc("Pregunta", "c"), [&](const std::string&) { ++calls; });
  notices().dismiss();
  EXPECT_EQ(t.datos().aviso_mostrado, "NO");
  EXPECT_FALSE(t.hasText("Pregunta"));
  t.advance(3000);
  EXPECT_EQ(calls, 0);
  // Dismissing already stopped this wait, so both calls act on a timer that is no longer running.
  w.cancel();
  w.cancel();
}

TEST_F(NoticesTest, HelpOverlayByScreen) {
  struct Case {
    std::string ventana, image;
  };
  for (const Case& c : std::vector<Case>{{"principal", "images/desc_pantalla_principal.png"},
                                         {"zelvo", "images/descr_pantalla_programacion.png"}}) {
    SCOPED_TRACE(c.ventana);
    t.advance(1000);
    t.g().ventana = c.ventana;
    // A leftover answer and an open notice must both give way to the overlay.
    t.datos().respuesta = "NO";
    notices().aviso(desc("Aviso", "a"));
    notices().ventana_informacion(rt::TouchEvent{});
    EXPECT_FALSE(t.hasText("Aviso"));
    EXPECT_FALSE(t.datos().respuesta);
    EXPECT_EQ(t.datos().aviso_mostrado, "SI");
    // Opening counts as an accepted touch, which keeps the touch that opened the help from closing
    // it again.
    EXPECT_EQ(t.g().pretime, now());
    auto shown = images(c.image);
    ASSERT_EQ(shown.size(), 1u);
    // The image runs past the 720 by 1280 canvas on both sides and at the bottom, from -30 to 750
    // across.
    EXPECT_FLOAT_EQ(shown[0].x, -30);
    EXPECT_FLOAT_EQ(shown[0].y, 0);
    EXPECT_FLOAT_EQ(shown[0].w, 780);
    EXPECT_FLOAT_EQ(shown[0].h, 1300);

    t.tap(360, 640);  // within 200 ms of showing it: stays
    EXPECT_EQ(images(c.image).size(), 1u);
    t.advance(200);
    t.tap(360, 640);
    EXPECT_TRUE(images(c.image).empty());
    EXPECT_EQ(t.datos().aviso_mostrado, "NO");
  }
}

TEST_F(NoticesTest, HelpOnAScreenWithoutOverlayDrawsNothing) {
  for (std::string ventana : {"persi", "medidor", "ajustes"}) {
    SCOPED_TRACE(ventana);
    t.g().ventana = ventana;
    t.datos().aviso_mostrado = "NO";
    // An arbitrary mark: were pretime written at all, it would no longer be 7.
    t.g().pretime = 7;
    notices().ventana_informacion(rt::TouchEvent{});
    EXPECT_TRUE(t.trt.scene->drawList().empty());
    EXPECT_EQ(t.datos().aviso_mostrado, "NO");
    EXPECT_EQ(t.g().pretime, 7);
  }
}

TEST_F(NoticesTest, HelpWithoutOverlayLeavesAnOpenQuestion) {
  std::vector<std::string> got;
  rt::Timer w = notices().ask(desc("Pregunta", "c"), [&](const std::string& a) { got.push_back(a); });
  t.g().ventana = "persi";
  notices().ventana_informacion(rt::TouchEvent{});
  EXPECT_TRUE(t.hasText("Pregunta"));
  EXPECT_EQ(t.datos().aviso_mostrado, "SI");
  ASSERT_TRUE(t.tapText(" SI"));
  t.advance(1000);
  // The answer still arrives, so neither the question nor its wait was disturbed by the help
  // request.
  EXPECT_EQ(got, std::vector<std::string>{"SI"});
}

}  // namespace
}  // namespace zelvo::test

namespace zelvo::test {
namespace {

TEST(NoticesFit, LongLinesShrinkThenFlowIntoTheBlankLinesBelow) {
  TestApp t;
  const std::string longText =
      "¿Quiere que un técnico revise su caldera este mes? Le llamaremos antes de ir a su casa.";
  t.app->notices->aviso(NoticeDesc{"Revisión anual", {longText, " ", " ", "", " "}, 120, 350, 400, 500, "c"});
  std::string joined;
  for (auto& v : t.texts()) {
    // Keeps tops from 450 to 650, which leaves out the title at 392 and the choices at 670.
    if (v.y < 350 + 100 || v.y > 350 + 300) continue;  // the five lines only
    if (v.text.find_first_not_of(' ') == std::string::npos) continue;
    EXPECT_LE(v.w, 500 - 40 + 0.5f) << v.text;
    // A text's height is 1.2 times its font size, so this holds the size to at least 20.
    EXPECT_GE(v.h, 20 * 1.2f - 0.01f) << v.text;
    joined += (joined.empty() ? "" : " ") + v.text;
  }
  // Joining the lines with single spaces must give back the whole message: breaks fall between
  // words and nothing is cut.
  EXPECT_EQ(joined, longText);
  // A short line keeps its size.
  t.app->notices->aviso(NoticeDesc{"Aviso", {"Hola", "", "", "", ""}});
  auto greeting = t.findText("Hola");
  ASSERT_TRUE(greeting);
  EXPECT_FLOAT_EQ(greeting->h, 30 * 1.2f);
}

}  // namespace
}  // namespace zelvo::test
