// The scrolling list that the homes screen and the device lists share: rows that
// fit are touched at once, a drag scrolls and touches no row, only what falls
// inside the window is drawn or touched, and rows that swipe sideways hear their
// whole touch.
#include <gtest/gtest.h>

#include "runtime/VisibleTexts.h"
#include "runtime/fake/FixedTextMetrics.h"
#include "shell/ScrollingList.h"

namespace zelvo {
namespace {

struct ScrollingListFixture : ::testing::Test {
  rt::FixedTextMetrics metrics;
  rt::Scene scene{metrics};
  ScrollingList list{scene};
  std::vector<std::string> heard;  // "row:phase"
  int64_t now = 0;
  bool everyEvent = false;  // rows that swipe sideways take every event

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
                                .onRow =
                                    [this](size_t i, const rt::TouchEvent& e, float, float y) {
                                      const char* p = e.phase == rt::Phase::Began   ? "began"
                                                      : e.phase == rt::Phase::Moved ? "moved"
                                                                                    : "ended";
                                      heard.push_back(std::to_string(i) + ":" + p + "@" + std::to_string(int(y)));
                                    },
                                .everyEvent = everyEvent});
  }
  // A finger from (x0, y0) to (x1, y1) in `steps` moves.
  void drag(float y0, float y1, int steps = 8) { dragXY(100, y0, 100, y1, steps); }
  void dragXY(float x0, float y0, float x1, float y1, int steps) {
    scene.touch(rt::Phase::Began, x0, y0, now += 50);
    for (int i = 1; i <= steps; ++i) {
      const float f = float(i) / float(steps);
      scene.touch(rt::Phase::Moved, x0 + (x1 - x0) * f, y0 + (y1 - y0) * f, now += 16);
    }
    scene.touch(rt::Phase::Ended, x1, y1, now += 16);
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

// Rows that open with a sideways swipe: while the rows fit, a row hears its whole
// touch from the start; once they scroll, a drag along the list reaches no row and
// a sideways move or a lift hands the held start to the row, then the rest.
TEST_F(ScrollingListFixture, RowsThatTakeEveryEventHearTheirWholeTouchUnlessTheListScrolls) {
  everyEvent = true;
  draw(5);
  dragXY(500, 410, 300, 410, 2);
  EXPECT_EQ(heard, (std::vector<std::string>{"0:began@10", "0:moved@10", "0:moved@10", "0:ended@10"}));
  heard.clear();

  draw(16);
  ASSERT_TRUE(list.scrolls());
  drag(700, 500);
  EXPECT_TRUE(heard.empty()) << "a drag along the list";
  EXPECT_FLOAT_EQ(list.offset(), 200);
  // Sideways on the row under y 410 (row 2, 50 points in): the start first, then each move.
  dragXY(500, 410, 300, 410, 4);
  EXPECT_EQ(heard, (std::vector<std::string>{"2:began@50", "2:moved@50", "2:moved@50", "2:moved@50", "2:moved@50",
                                             "2:ended@50"}));
  EXPECT_FLOAT_EQ(list.offset(), 200) << "a sideways swipe scrolls nothing";
  heard.clear();
  // A shaky tap: the held start, then its end.
  dragXY(300, 650, 300 + ScrollingList::kDragSlop - 1, 650, 1);
  EXPECT_EQ(heard, (std::vector<std::string>{"5:began@50", "5:ended@50"}));
  heard.clear();
  // A move both sideways and along the list scrolls it.
  dragXY(500, 410, 300, 600, 2);
  EXPECT_TRUE(heard.empty()) << "both at once: along the list wins, judged first";
  EXPECT_FLOAT_EQ(list.offset(), 10);
}

TEST_F(ScrollingListFixture, OnlyTheRowsInsideTheWindowAreDrawn) {
  std::vector<size_t> drawn;
  auto desc = [&] {
    return ScrollingListDesc{.x = 30,
                             .top = 400,
                             .w = 660,
                             .bottom = 800,
                             .rowHeight = 80,
                             .rows = 10000,
                             .drawRow = [&](rt::Obj, size_t i) { drawn.push_back(i); },
                             .onRow = {}};
  };
  list.draw(scene.root(), desc());
  EXPECT_EQ(drawn, (std::vector<size_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(list.first(), 0u);
  EXPECT_EQ(list.last(), 5u);
  drawn.clear();
  list.scrollTo(40);  // half of row 0 to half of row 5
  EXPECT_EQ(drawn, (std::vector<size_t>{0, 1, 2, 3, 4, 5}));
  drawn.clear();
  list.scrollTo(60);  // the same rows: nothing is drawn again
  EXPECT_TRUE(drawn.empty());
  list.scrollTo(1e9f);  // held at the end
  EXPECT_EQ(drawn, (std::vector<size_t>{9995, 9996, 9997, 9998, 9999}));
}

}  // namespace
}  // namespace zelvo
