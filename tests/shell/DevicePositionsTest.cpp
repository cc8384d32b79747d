#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/BarLayout.h"
#include "shell/DevicePositions.h"

namespace zelvo {
namespace {

// The top is 1215 when height / width is strictly above 1.66, and 1160 otherwise. For 600 x 996,
// whole numbers show the tie: 996 x 100 and 600 x 166 are both 99600, so the bar stays at 1160.
TEST(BarLayoutTest, TopEdgeByPixelAspectRatio) {
  struct Case {
    int w, h;
    float top;
  };
  for (const Case& c : std::vector<Case>{
           {1080, 1920, 1215},  // 1.777
           {1000, 1660, 1160},  // exactly 1.66
           {600, 996, 1160},    // exactly 1.66 again, where a double quotient is not exact
           {1000, 1661, 1215},  // just above
           {750, 1334, 1215},
           {768, 1024, 1160},
           {1920, 1080, 1160},  // landscape pixels
       }) {
    rt::DeviceInfo d;
    d.pixelWidth = c.w;
    d.pixelHeight = c.h;
    EXPECT_EQ(barTop(d), c.top) << c.w << " x " << c.h;
  }
}

// Labels sit 7 below the bar's top on an iPhone and 4 below it on the other two models, the iPad
// included: 1160 + 4 = 1164.
TEST(BarLayoutTest, LabelsThreePointsHigherOffIPhone) {
  EXPECT_EQ(barLabelTop(1215, "iPhone"), 1222);
  EXPECT_EQ(barLabelTop(1215, "Desktop"), 1219);
  EXPECT_EQ(barLabelTop(1160, "iPad"), 1164);
}

// Positions come out ascending and without repeats, and an unknown code is dropped without leaving
// a gap.
TEST(DevicePositionsTest, HomeTypesInTheFixedOrder) {
  struct Case {
    std::vector<std::string> typeCodes;
    int count;
    std::vector<int> positions;
  };
  for (const Case& c : std::vector<Case>{
           {{"ZELVO", "PERSI", "CONSU"}, 3, {1, 2, 3}},
           {{"ZELVO", "CONSU"}, 2, {1, 3}},
           {{"CONSU", "ZELVO"}, 2, {1, 3}},  // whatever order the service lists them in
           {{"PERSI", "ZELVO"}, 2, {1, 2}},
           {{"CONSU", "PERSI", "ZELVO"}, 3, {1, 2, 3}},
           {{"PERSI"}, 1, {2}},
           {{"ZELVO", "PERSI", "CONSU"}, 1, {1}},  // codes beyond the count are stale
           {{"ZELVO"}, 3, {1}},                    // count beyond the list
           {{"ZELVO", "XXXXX", "CONSU"}, 3, {1, 3}},
           {{"ZELVO", "ZELVO"}, 2, {1}},
           {{}, 0, {}},
       }) {
    EXPECT_EQ(homePositions(c.typeCodes, c.count), c.positions)
        << ::testing::PrintToString(c.typeCodes) << " " << c.count;
  }
}

// A step follows the list's order, not the numbers: in {3, 1} the step on from 3 gives 1. There is
// no wrapping at either end. A current position missing from the list counts as standing just
// before its first entry.
TEST(DevicePositionsTest, StepsAlongTheHomesPositions) {
  struct Case {
    std::vector<int> positions;
    int current, step;
    std::optional<int> next;
  };
  for (const Case& c : std::vector<Case>{
           {{1, 3}, 1, +1, 3},
           {{1, 3}, 3, -1, 1},
           {{1, 3}, 3, +1, std::nullopt},
           {{1, 3}, 1, -1, std::nullopt},
           {{3, 1}, 3, +1, 1},
           {{1, 2, 3}, 2, +1, 3},
           {{1, 2, 3}, 2, -1, 1},
           {{2, 3}, 1, +1, 2},  // from a screen of a type the home lacks
           {{2, 3}, 1, -1, std::nullopt},
           {{}, 1, +1, std::nullopt},
       }) {
    EXPECT_EQ(nextPosition(c.positions, c.current, c.step), c.next)
        << ::testing::PrintToString(c.positions) << " from " << c.current << " step " << c.step;
  }
}

TEST(DevicePositionsTest, ScreensByPosition) {
  EXPECT_EQ(screenAtPosition(1), "principal");
  EXPECT_EQ(screenAtPosition(2), "persi");
  EXPECT_EQ(screenAtPosition(3), "medidor");
  EXPECT_EQ(screenAtPosition(0), "");
  for (auto [code, pos] :
       std::vector<std::pair<std::string, int>>{{"ZELVO", 1}, {"PERSI", 2}, {"CONSU", 3}, {"zelvo", 0}})
    EXPECT_EQ(positionOfType(code), pos) << code;
}

}  // namespace
}  // namespace zelvo
