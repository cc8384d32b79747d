// The date texts of the statistics screen and the thermostat's on/off shares.
#include <gtest/gtest.h>

#include "screens/statistics/StatisticsRanges.h"

namespace zelvo {
namespace {

// The seconds are fixed at 42 and no test can change them, so a stamp that ends in 00 proves that
// the seconds are written as zero and not taken from the clock.
rt::LocalTime at(int y, int mo, int d, int h, int mi, int weekday) {
  return rt::LocalTime{.year = y, .month = mo, .day = d, .hour = h, .minute = mi, .second = 42, .weekday = weekday};
}

// Going back works on the calendar and leaves the hour and minute alone: 1 January 2027 08:15 less
// 30 days crosses a month and a year and gives 2 December 2026 08:15.
TEST(QuickRangeTest, StartsCalendarDaysBackAtTheSameClockTime) {
  struct Case {
    rt::LocalTime now;
    int days;
    const char* inicio;
    const char* fin;
  } cases[] = {
      // One day: fourteen digits; 1 March goes back to the last day of February.
      {at(2024, 3, 1, 10, 30, 5), 1, "20240229103000", "20240301103000"},
      {at(2023, 3, 1, 10, 30, 3), 1, "20230228103000", "20230301103000"},
      {at(2100, 3, 1, 7, 5, 1), 1, "21000228070500", "21000301070500"},  // 2100 is no leap year
      // More days: twelve digits, months and years carried over.
      {at(2024, 3, 1, 23, 59, 5), 2, "202402282359", "202403012359"},
      {at(2023, 3, 1, 0, 0, 3), 2, "202302270000", "202303010000"},
      {at(2027, 1, 1, 8, 15, 5), 1, "20261231081500", "20270101081500"},
      {at(2027, 1, 1, 8, 15, 5), 7, "202612250815", "202701010815"},
      {at(2027, 1, 1, 8, 15, 5), 30, "202612020815", "202701010815"},
      {at(2026, 12, 31, 21, 0, 4), 15, "202612162100", "202612312100"},
      {at(2026, 12, 31, 21, 0, 4), 30, "202612012100", "202612312100"},
      {at(2024, 3, 30, 12, 0, 6), 30, "202402291200", "202403301200"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fin) + " less " + std::to_string(c.days));
    const DateRange r = quickRange(c.now, c.days);
    EXPECT_EQ(r.inicio, c.inicio);
    EXPECT_EQ(r.fin, c.fin);
    // The length depends on the number of days alone: a single day carries the two digits for
    // seconds, longer ranges stop at the minute.
    EXPECT_EQ(r.inicio.size(), c.days == 1 ? 14u : 12u);
  }
}

TEST(QuickRangeTest, WeekdayFollowsTheDaysBack) {
  // Friday 1 March 2024 less 7 days is Friday; less 1 is Thursday; less 30 is Wednesday.
  EXPECT_EQ(daysBefore(at(2024, 3, 1, 0, 0, 5), 7).weekday, 5);
  EXPECT_EQ(daysBefore(at(2024, 3, 1, 0, 0, 5), 1).weekday, 4);
  EXPECT_EQ(daysBefore(at(2024, 3, 1, 0, 0, 5), 30).weekday, 3);
}

// The flag tells dayStamp where the day comes from. With true it is taken from now, so the
// unpadded "2026/1/5" still yields 20260105; with false the eight picked digits are kept and now
// has no effect. Six zeros for midnight follow in both cases.
TEST(CustomRangeTest, PickedDaysOrTodayAtMidnight) {
  const rt::LocalTime now = at(2026, 1, 5, 9, 7, 1);
  EXPECT_EQ(initialDateText(now), "2026/1/5");
  EXPECT_EQ(dayStamp(initialDateText(now), true, now), "20260105000000");
  EXPECT_EQ(dayStamp("20251130", false, now), "20251130000000");
  EXPECT_EQ(eightDigits(2026, 2, 3), "20260203");
}

// Each share is rounded by itself, so the two need not add up to 100: 505 of 1000 is 50.5 and
// becomes 51, 495 is 49.5 and becomes 50. A zero total, or a text that is empty, not a number or
// negative on the "on" side, gives noData with both shares at 0, even when the other text is a
// valid number.
TEST(OnOffShareTest, RoundsEachHalfUpAndStaysFiniteWithoutData) {
  struct Case {
    const char* on;
    const char* off;
    int onPercent, offPercent;
    bool noData;
  } cases[] = {
      {"50.5", "49.5", 51, 50, false},  // both halves up: 101 in all
      {"505", "495", 51, 50, false},
      {"1", "2", 33, 67, false},
      {"3600", "0", 100, 0, false},
      {"0", "7200", 0, 100, false},
      {"15", "85", 15, 85, false},
      {"0", "0", 0, 0, true},
      {"", "", 0, 0, true},
      {"", "100", 0, 0, true},
      {"abc", "1", 0, 0, true},
      {"-5", "10", 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.on) + " / " + c.off);
    const OnOffSplit r = onOffSplit(c.on, c.off);
    EXPECT_EQ(r.onPercent, c.onPercent);
    EXPECT_EQ(r.offPercent, c.offPercent);
    EXPECT_EQ(r.noData, c.noData);
  }
}

}  // namespace
}  // namespace zelvo
