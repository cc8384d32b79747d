// The editors' rules: the four time fields' wrap-around, the period a bar opens
// with, the refusal of a start not before its end, the profile arrows, the value
// buttons of both device kinds, and the view thresholds of the runs and bars.
#include <gtest/gtest.h>

#include "screens/programming/EditorRules.h"
#include "screens/programming/ProgrammeLayout.h"

namespace zelvo {
namespace {

Period p(int hs, int ms, int he, int me) { return Period{hs, ms, he, me, 0}; }

// Leaves out the profile, the fifth member of Period, so the table below compares times alone.
std::string shown(const Period& v) {
  return hourText(v.startHour) + minutesText(v.startMinute) + "-" + hourText(v.endHour) + minutesText(v.endMinute);
}

// Times move in quarter hours. A start hour that passes the end hour takes the end hour along and
// leaves its minutes: 10:30-10:45 becomes 11:30-11:45. Minutes carry into the hour, except at the
// day's edges for the start: 23:45 goes up to 23:00 and 00:00 goes down to 00:45. The end may
// reach 24, where its minutes become 00, so 23:30 plus an hour is 24:00.
TEST(EditorRules, TimeFieldsWrap) {
  using C = TimeField;
  struct Case {
    Period from;
    C timeField;
    bool up;
    const char* expected;
  } cases[] = {
      {p(10, 30, 10, 45), C::StartHour, true, "11:30-11:45"}, {p(23, 0, 24, 0), C::StartHour, true, "00:00-24:00"},
      {p(0, 0, 5, 0), C::StartHour, false, "23:00-23:00"},    {p(6, 0, 9, 0), C::StartHour, false, "05:00-09:00"},
      {p(9, 45, 9, 45), C::StartMinute, true, "10:00-10:45"}, {p(23, 45, 24, 0), C::StartMinute, true, "23:00-24:00"},
      {p(0, 0, 0, 0), C::StartMinute, false, "00:45-00:00"},  {p(7, 0, 8, 0), C::StartMinute, false, "06:45-08:00"},
      {p(7, 15, 8, 0), C::StartMinute, false, "07:00-08:00"}, {p(0, 0, 23, 30), C::EndHour, true, "00:00-24:00"},
      {p(0, 0, 24, 0), C::EndHour, true, "00:00-00:00"},      {p(0, 0, 8, 15), C::EndHour, true, "00:00-09:15"},
      {p(0, 0, 0, 30), C::EndHour, false, "00:00-24:00"},     {p(0, 0, 0, 0), C::EndHour, false, "00:00-24:00"},
      {p(0, 0, 12, 45), C::EndHour, false, "00:00-11:45"},    {p(0, 0, 23, 45), C::EndMinute, true, "00:00-24:00"},
      {p(0, 0, 9, 45), C::EndMinute, true, "00:00-10:00"},    {p(0, 0, 24, 0), C::EndMinute, true, "00:00-00:00"},
      {p(0, 0, 9, 15), C::EndMinute, true, "00:00-09:30"},    {p(0, 0, 24, 0), C::EndMinute, false, "00:00-23:45"},
      {p(0, 0, 0, 0), C::EndMinute, false, "00:00-00:45"},    {p(0, 0, 9, 30), C::EndMinute, false, "00:00-09:15"},
  };
  for (const Case& c : cases) {
    Period v = c.from;
    SCOPED_TRACE(shown(v) + (c.up ? " up " : " down ") + std::to_string(int(c.timeField)));
    if (c.up)
      stepFieldUp(v, c.timeField);
    else
      stepFieldDown(v, c.timeField);
    EXPECT_EQ(shown(v), c.expected);
  }
}

TEST(EditorRules, BarsOpenTheirPeriodAndOnlyStartBeforeEndIsSent) {
  // Characters count from 1 and last a quarter hour. Character 33 begins after 32 of them, 480
  // minutes or 08:00, and character 38 ends at 38 × 15 = 570 minutes, 09:30.
  EXPECT_EQ(periodOfSegment(33, 38, 1), (Period{8, 0, 9, 30, 1}));
  EXPECT_EQ(periodOfSegment(1, 96, 4), (Period{0, 0, 24, 0, 4})) << "a bar ending on character 96 ends at 24:00";
  EXPECT_EQ(periodOfSegment(96, 96, 2), (Period{23, 45, 24, 0, 2}));

  EXPECT_FALSE(isValidPeriod(Period{})) << "the new period 00:00-00:00";
  // Hour and minute are weighed together: 45 is more than 0, yet 10:45 comes before 11:00.
  EXPECT_TRUE(isValidPeriod(p(10, 45, 11, 0)));
  EXPECT_FALSE(isValidPeriod(p(11, 0, 10, 45)));
  EXPECT_TRUE(isValidPeriod(p(23, 45, 24, 0)));
}

TEST(EditorRules, ProfileArrowsWrap) {
  EXPECT_EQ(nextProfile(9), 0);
  EXPECT_EQ(nextProfile(3), 4);
  EXPECT_EQ(previousProfile(0), 9);
  EXPECT_EQ(previousProfile(5), 4);
}

// Coarse steps are 1 for a thermostat and 5 for blinds; fine ones are 0.1 and 1. A coarse press
// may pass the upper limit once, and the next brings it back: 97 goes to 102, then 100. From 39 a
// thermostat's fine step goes straight to 40. The lower ends differ by button: coarse presses stop
// at 1, a thermostat's fine ones at 0.1.
TEST(EditorRules, ValueButtonsClampByDeviceKind) {
  using B = ValueButton;
  const ProfileKind T = ProfileKind::Thermostat, P = ProfileKind::Blinds;
  struct Case {
    ProfileKind profileKind;
    double from;
    std::vector<B> presses;
    std::vector<double> expected;
  } cases[] = {
      {T, 39.5, {B::Up, B::Up}, {40.5, 40}},
      {T, 39, {B::FineUp}, {40}},
      {T, 38.9, {B::FineUp, B::FineUp}, {39, 40}},
      {T, 21, {B::FineUp, B::FineUp, B::FineUp}, {21.1, 21.2, 21.3}},
      {T, 1.5, {B::Down}, {1}},
      {T, 3, {B::Down, B::Down}, {2, 1}},
      {T, 0.2, {B::FineDown, B::FineDown}, {0.1, 0.1}},
      {P, 97, {B::Up, B::Up}, {102, 100}},
      {P, 7, {B::Down, B::Down}, {2, 1}},
      {P, 98, {B::FineUp, B::FineUp}, {99, 100}},
      {P, 2, {B::FineDown, B::FineDown}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.profileKind == T ? "thermostat " : "blinds ") + std::to_string(c.from));
    double v = c.from;
    for (size_t i = 0; i < c.presses.size(); ++i) {
      // The result feeds the next press, so the expected values form a chain, not separate cases.
      v = stepProfileValue(c.profileKind, c.presses[i], v);
      EXPECT_DOUBLE_EQ(v, c.expected[i]) << "press " << i + 1;
    }
  }
  double v = 18;
  for (int i = 0; i < 3; ++i) v = stepProfileValue(T, B::FineUp, v);
  // Compared exactly, where the table allows a few units in the last place; a drifting sum of
  // tenths would fail here.
  EXPECT_EQ(v, 18.3) << "tenths leave no binary noise behind";
}

// The last window decides first: "principal" gives a thermostat even for a PERSI device, and
// "persi" gives blinds even for a ZELVO. The device type settles it for "medidor", and an unset
// window counts as a thermostat.
TEST(EditorRules, DeviceKindOfTheProfileEditor) {
  EXPECT_EQ(profileKindOf("principal", "PERSI"), ProfileKind::Thermostat);
  EXPECT_EQ(profileKindOf("persi", "ZELVO"), ProfileKind::Blinds);
  EXPECT_EQ(profileKindOf("medidor", "PERSI"), ProfileKind::Blinds);
  EXPECT_EQ(profileKindOf("medidor", "CONSU"), ProfileKind::Thermostat);
  EXPECT_EQ(profileKindOf(std::nullopt, "ZELVO"), ProfileKind::Thermostat);
}

// The week view has one threshold, at 9 quarter hours; the day view has two, small from 9 and
// large from 12.
TEST(ProgrammeLayout, LabelThresholds) {
  using namespace programmeLayout;
  struct Case {
    int quarters;
    bool week;
    LabelSize day;
  } cases[] = {{8, false, LabelSize::None},
               {9, true, LabelSize::Small},
               {11, true, LabelSize::Small},
               {12, true, LabelSize::Large},
               {96, true, LabelSize::Large}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quarters);
    EXPECT_EQ(showsWeekLabel(weekSpanWidth(1, c.quarters)), c.week);
    EXPECT_EQ(barLabel(barWidth(1, c.quarters)), c.day);
  }
  // The character number is the offset itself, with no 1 taken off: 28 + 33 × 646 / 96 is about
  // 250.06.
  EXPECT_FLOAT_EQ(weekSpanX(33), 28 + 33 * 646.0f / 96);
  EXPECT_FLOAT_EQ(barX(96), 31 + 643.0f);
  EXPECT_FLOAT_EQ(barHeight(21, 21), 211);
  // Heights scale to the highest value, which gets 211, so half of 21 gets half of that; below, a
  // negative value gives 0.
  EXPECT_FLOAT_EQ(barHeight(10.5, 21), 105.5);
  EXPECT_FLOAT_EQ(barHeight(0, 0), kBarHeightWithoutScale) << "no division by a highest value of 0";
  EXPECT_FLOAT_EQ(barHeight(-3, 21), 0);
}

}  // namespace
}  // namespace zelvo
