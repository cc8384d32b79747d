#include <gtest/gtest.h>

#include "runtime/VisibleTexts.h"
#include "runtime/fake/FixedTextMetrics.h"
#include "screens/homes/HomesAccountCheck.h"
#include "shell/ScrollingList.h"

namespace zelvo::homes {
namespace {

TEST(HomesAccountCheck, OnlyTheFirstCharacterOfAReplyCounts) {
  struct Case {
    std::string body;
    bool transportError;
    Comprobacion expected;
  };
  const std::vector<Case> cases = {
      {"#", false, Comprobacion::Valida},    {"#1,", false, Comprobacion::Valida},
      {"&", false, Comprobacion::Rechazada}, {"&x", false, Comprobacion::Rechazada},
      {"%", false, Comprobacion::Ignorada},  {"", false, Comprobacion::Ignorada},
      {" #", false, Comprobacion::Ignorada}, {"ok", false, Comprobacion::Ignorada},
      {"#", true, Comprobacion::Ignorada},  // a failed request is never a success
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body + (c.transportError ? " (failed)" : ""));
    rt::HttpResult r;
    r.body = c.body;
    r.transportError = c.transportError;
    EXPECT_EQ(leerComprobacion(r), c.expected);
  }
}

TEST(HomesAccountCheck, TheLoggableFormMasksOnlyThePassword) {
  Request r = comprobacionCuenta("https://s.test", "a&b", "p w");
  EXPECT_EQ(r.url(), "https://s.test/zelvo/php/comprobar_user_desde_app_hash.php?&user=a%26b&newpass=p%20w");
  EXPECT_EQ(r.loggable(), "https://s.test/zelvo/php/comprobar_user_desde_app_hash.php?&user=a%26b&newpass=***");
}

struct ScrollingListFixture : ::testing::Test {
  rt::FixedTextMetrics metrics;
  rt::Scene scene{metrics};
  ScrollingList list{scene};
  std::vector<std::string> heard;  // "row:phase"
  int64_t now = 0;

  void draw(size_t rows) {
    // A window from 400 to 800: five rows of 80 fit.
    list.draw(scene.root(),
              ScrollingListDesc{.x = 30,
                                .top = 400,
                                .w = 660,
                                .bottom = 800,
                                .rowHeight = 80,
                                .rows = rows,
                                .drawRow = {},
                                .onRow = [this](size_t i, const rt::TouchEvent& e, float, float y) {
                                  const char* p = e.phase == rt::Phase::Began ? "began" : "ended";
                                  heard.push_back(std::to_string(i) + ":" + p + "@" + std::to_string(int(y)));
                                }});
  }
  // A finger from y0 to y1 in `steps` moves.
  void drag(float y0, float y1, int steps = 8) {
    scene.touch(rt::Phase::Began, 100, y0, now += 50);
    for (int i = 1; i <= steps; ++i)
      scene.touch(rt::Phase::Moved, 100, y0 + (y1 - y0) * float(i) / float(steps), now += 16);
    scene.touch(rt::Phase::Ended, 100, y1, now += 16);
  }
};

TEST_F(ScrollingListFixture, RowsThatFitAreTouchedAtTheStartAndNeverScroll) {
  draw(5);
  EXPECT_FALSE(list.scrolls());
  scene.touch(rt::Phase::Began, 100, 410, now += 50);
  EXPECT_EQ(heard, std::vector<std::string>{"0:began@10"});
  scene.touch(rt::Phase::Moved, 100, 200, now += 50);  // a drag changes nothing
  scene.touch(rt::Phase::Ended, 100, 200, now += 50);
  EXPECT_EQ(heard, std::vector<std::string>{"0:began@10"});
  EXPECT_EQ(list.offset(), 0);
  EXPECT_FLOAT_EQ(list.windowHeight(), 400);
}

TEST_F(ScrollingListFixture, ADragScrollsAndTouchesNoRowATapTouchesTheRowUnderIt) {
  draw(16);  // 1280 points of rows in a 400-point window
  ASSERT_TRUE(list.scrolls());
  drag(700, 500);  // finger up 200: the rows go up 200
  EXPECT_TRUE(heard.empty());
  EXPECT_FLOAT_EQ(list.offset(), 200);
  // The row under y 410 is now row 2 (200 + 10 = 210 into the list).
  drag(410, 410 + ScrollingList::kDragSlop - 1, 2);  // a shaky tap is still a tap
  EXPECT_EQ(heard, std::vector<std::string>{"2:ended@50"});
  heard.clear();

  // Held at both ends.
  drag(500, 790);
  EXPECT_FLOAT_EQ(list.offset(), 0);
  for (int i = 0; i < 4; ++i) drag(790, 410);
  EXPECT_FLOAT_EQ(list.offset(), 16 * 80 - 400);
  EXPECT_TRUE(heard.empty());
  // The last row is reachable and shown whole at the bottom of the window.
  drag(795, 795, 1);
  EXPECT_EQ(heard, std::vector<std::string>{"15:ended@75"});

  // Drawn again with fewer rows, the position is clamped; with rows that fit, it is 0.
  draw(8);
  EXPECT_FLOAT_EQ(list.offset(), 8 * 80 - 400);
  draw(3);
  EXPECT_FLOAT_EQ(list.offset(), 0);
}

TEST_F(ScrollingListFixture, OnlyWhatFallsInsideTheWindowIsDrawnOrTouched) {
  list.draw(scene.root(),
            ScrollingListDesc{
                .x = 30,
                .top = 400,
                .w = 660,
                .bottom = 800,
                .rowHeight = 80,
                .rows = 16,
                .drawRow =
                    [this](rt::Obj row, size_t i) {
                      scene.text(row, rt::TextDesc{.text = "fila " + std::to_string(i), .size = 30, .x = 20, .y = 25});
                    },
                .onRow = {}});
  list.scrollTo(130);
  std::vector<std::string> shown;
  for (auto& v : rt::visibleTexts(scene.drawList(), 720, 1280)) {
    shown.push_back(v.text);
    EXPECT_GE(v.y, 400);
    EXPECT_LE(v.y + v.h, 800);
  }
  // Row k's text is at 295 + 80k: row 1's is cut at the window's top, row 6's at its bottom.
  EXPECT_EQ(shown, (std::vector<std::string>{"fila 1", "fila 2", "fila 3", "fila 4", "fila 5", "fila 6"}));
  // A touch above the window reaches no row.
  bool outside = false;
  scene.rect(scene.root(), 0, 0, 720, 400).noFill().onTouch([&](const rt::TouchEvent&) { return outside = true; });
  scene.touch(rt::Phase::Began, 100, 390, now += 50);
  scene.touch(rt::Phase::Ended, 100, 390, now += 50);
  EXPECT_TRUE(outside);
}

}  // namespace
}  // namespace zelvo::homes
