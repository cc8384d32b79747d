// Day strings: a period written into a day, and the runs the views draw.
#include <gtest/gtest.h>

#include "service/ProgrammeDay.h"

namespace zelvo {
namespace {

// `base` with characters `from` to `to` (from 1) replaced by `c`.
std::string with(std::string base, int from, int to, char c) {
  // Both ends are included and count from 1, hence the k - 1. They must lie within the string; a
  // from above to changes nothing.
  for (int k = from; k <= to; ++k) base[size_t(k - 1)] = c;
  return base;
}

// A day is 96 digits, one profile for each quarter hour. A period covers the slots from its start
// up to but not including its end: 08:00 is slot 32 and 09:30 slot 38, which sets characters 33 to
// 38 counted from 1.
TEST(ProgrammeDay, PeriodRebuildsTheDay) {
  const std::string threes(96, '3');
  std::string mixed;
  // Digits that differ from their neighbours reveal a shifted or disturbed character, which a day
  // of equal digits would hide.
  for (int k = 0; k < 96; ++k) mixed += char('0' + k % 10);
  struct Case {
    const char* what;
    int hs, ms, he, me, profile;
    Text current;
    std::optional<std::string> expected;
  } cases[] = {
      {"00:00-24:00 sets every character", 0, 0, 24, 0, 7, threes, std::string(96, '7')},
      {"23:45-24:00 sets character 96 only", 23, 45, 24, 0, 1, threes, with(threes, 96, 96, '1')},
      {"08:00-08:15 sets character 33 only", 8, 0, 8, 15, 5, mixed, with(mixed, 33, 33, '5')},
      {"08:00-09:30 profile 1: characters 33 to 38", 8, 0, 9, 30, 1, threes, with(threes, 33, 38, '1')},
      {"start equal to end changes nothing", 10, 0, 10, 0, 9, mixed, mixed},
      {"start after end changes nothing", 11, 0, 10, 45, 9, mixed, mixed},
      // The other quarter hours would be made up: no day at all.
      {"an absent day", 6, 0, 7, 0, 4, std::nullopt, std::nullopt},
      {"a day cut short", 0, 0, 0, 30, 2, threes.substr(0, 95), std::nullopt},
      {"a day of three characters", 0, 0, 0, 30, 2, std::string("333"), std::nullopt},
      {"a day with a character that is not a digit", 0, 0, 24, 0, 2, with(threes, 50, 50, 'x'), std::nullopt},
      {"a day one character too long", 0, 0, 24, 0, 2, threes + "3", std::nullopt},
      {"an empty day", 0, 0, 24, 0, 2, std::string(), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty or reversed period returns the day as it was; nullopt is kept for a day that cannot
    // be trusted as a base.
    EXPECT_EQ(dayWithPeriod(c.current, slotIndex(c.hs, c.ms), slotIndex(c.he, c.me), c.profile), c.expected);
  }
}

TEST(ProgrammeDay, SlotPositions) {
  EXPECT_EQ(slotIndex(0, 0), 0);
  EXPECT_EQ(slotIndex(8, 30), 34);
  EXPECT_EQ(slotIndex(10, 45), 43);
  // One past the last slot, 95, so it is useful as an end and not as a start.
  EXPECT_EQ(slotIndex(24, 0), 96);
}

TEST(ProgrammeDay, RunsAreMaximalStretchesFromOneTo96) {
  // Run bounds count from 1 and include both ends, so a run begins right after the one before it
  // ends. Characters 27 to 34 stand for 06:30 to 08:30.
  auto runs = segmentsOfDay(with(with(std::string(96, '2'), 27, 34, '1'), 35, 68, '0'));
  // Stops here on a wrong count, as the loop uses the same index for both lists.
  ASSERT_EQ(runs.size(), 4u);
  const int expected[][3] = {{1, 26, 2}, {27, 34, 1}, {35, 68, 0}, {69, 96, 2}};
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].first, expected[i][0]);
    EXPECT_EQ(runs[i].last, expected[i][1]);
    EXPECT_EQ(runs[i].profile, expected[i][2]);
  }

  runs = segmentsOfDay(std::string(96, '4'));
  ASSERT_EQ(runs.size(), 1u) << "a day of one profile is one run across the row";
  EXPECT_EQ(runs[0].last, 96);

  runs = segmentsOfDay(std::string(120, '1') + "x");
  ASSERT_EQ(runs.size(), 1u) << "characters after the 96th are not drawn";
  EXPECT_EQ(runs[0].last, 96);

  // Splits into 11, xx and 2: neighbouring characters that are not digits form one run, and a
  // short day is still accepted here, unlike in dayWithPeriod.
  runs = segmentsOfDay("11xx2");
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_FALSE(runs[1].profile) << "a character that is not a digit names no profile";
  EXPECT_TRUE(segmentsOfDay("").empty());
}

}  // namespace
}  // namespace zelvo
