// The device screens' value rules as tables.
#include <cmath>
#include <utility>

#include <gtest/gtest.h>

#include "screens/device/DeviceFormat.h"

namespace zelvo {
namespace {

TEST(DeviceFormatTest, HundredthsSplitIntoWholeAndDecimals) {
  struct Case {
    double v;
    const char* whole;
    const char* decimals;
  } cases[] = {{21.5, "21", ".50"}, {21.996, "22", ""},    {20.05, "20", ".05"},
               {22.0, "22", ""},    {21.454, "21", ".45"}, {21.455, "21", ".46"},
               {0.07, "0", ".07"},  {49.99, "49", ".99"},  {19.999, "20", ""}};
  for (const Case& c : cases) {
    const SplitValue s = splitHundredths(c.v);
    EXPECT_EQ(s.whole, c.whole) << c.v;
    EXPECT_EQ(s.decimals, c.decimals) << c.v;
  }
}

// The limit is the local time written as one number, year to minute: here `now` is 202612231000. A
// limit equal to it still counts as connected, one minute less does not, and neither 0 nor a
// missing limit does.
TEST(DeviceFormatTest, ConnectedUntilTheLocalMinutePassesTheLimit) {
  const rt::LocalTime now{2026, 12, 23, 10, 0};
  struct Case {
    std::optional<double> limit;
    bool connected;
  } cases[] = {{202612231000, true}, {202612231001, true}, {202612230959, false},
               {202701010000, true}, {0, false},           {std::nullopt, false}};
  for (const Case& c : cases) EXPECT_EQ(isConnected(now, c.limit), c.connected) << c.limit.value_or(-1);
}

// Only the position counts, not the content: the first form keeps its leading space, and a text of
// eight characters or fewer gives an empty one.
TEST(DeviceFormatTest, LastUpdateIsTheDateFromItsNinthCharacter) {
  EXPECT_EQ(lastUpdateTime("20261223 09:58:00"), " 09:58:00");
  EXPECT_EQ(lastUpdateTime("202612231005"), "1005");
  EXPECT_EQ(lastUpdateTime("20261223"), "");
  EXPECT_EQ(lastUpdateTime(""), "");
}

// The table fits 10 minus a tenth of the opening, rounded half up: 44 gives 10 - 4 = 6 and 45
// gives 10 - 5 = 5. The result stays within 0 to 10 even for huge values, whose direct conversion
// to int would be undefined, and not-a-number gives 10.
TEST(DeviceFormatTest, SlatsByOpening) {
  struct Case {
    double opening;
    int slats;
  } cases[] = {{0, 10},
               {44, 6},
               {45, 5},
               {100, 0},
               {4.9, 10},
               {5, 9},
               {95, 0},
               {120, 0},
               {-20, 10},
               // Whatever a reply carries (the fuzzer found 20261223 sent as an opening).
               {20261223000, 0},
               {-1e300, 10},
               {1e300, 0},
               {std::nan(""), 10}};
  for (const Case& c : cases) EXPECT_EQ(slatCount(c.opening), c.slats) << c.opening;
}

// 1e300 / 1e-300 overflows to infinity, while 1e308 / 1 is finite but overflows once multiplied by
// 100 or by the width. The small excess over 660 allows for float rounding.
TEST(DeviceFormatTest, MonthlyBarOfExtremeValuesStaysInItsBox) {
  for (auto [used, target] : {std::pair{1e300, 1e-300}, std::pair{-1e300, 1e-300}, std::pair{1e308, 1.0}}) {
    const MeterBar b = monthlyBar(used, target, 660);
    EXPECT_GE(b.usedWidth, 0) << used << " of " << target;
    EXPECT_LE(b.usedWidth + b.remainingWidth, 660.001f) << used << " of " << target;
  }
}

// The sum is rounded to the given decimals and kept between `lo` and `hi`: 40.4 + 10 = 50.4 gives
// 50 with no decimals, and 1.05 - 0.1 = 0.95 gives the minimum, 1.
TEST(DeviceFormatTest, StepsRoundAndStayInRange) {
  struct Case {
    double base, step;
    int decimals;
    double lo, hi, want;
  } cases[] = {{49.8, 0.5, 2, 1, 50, 50},   {50, 0.1, 2, 1, 50, 50},    {1.05, -0.1, 2, 1, 50, 1},
               {21.4, 0.1, 2, 1, 50, 21.5}, {21, -0.5, 2, 1, 50, 20.5}, {95, 10, 0, 0, 100, 100},
               {10, -25, 0, 0, 100, 0},     {40.4, 10, 0, 0, 100, 50}};
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(applyStep(c.base, c.step, c.decimals, c.lo, c.hi), c.want) << c.base << " + " << c.step;
}

// The width follows the rounded percentage: 80 of 300 is 26.7 %, shown as 27, and 27 % of 660 is
// 178.2, not 176. Above the target the percentage goes on (150) but the bar stops at 660. The used
// label is hidden at 27 % and shown at 29 %; the remaining one is hidden at 30 % and shown at 50
// %.
TEST(DeviceFormatTest, MonthlyBarParts) {
  struct Case {
    double used, target;
    int usedPct, remainingPct;
    bool showUsed, showRemaining;
    float usedWidth;
  } cases[] = {{150, 300, 50, 50, true, true, 330},  {80, 300, 27, 73, false, true, 178.2f},
               {210, 300, 70, 30, true, false, 462}, {450, 300, 150, 0, true, false, 660},
               {0, 300, 0, 100, false, true, 0},     {300, 300, 100, 0, true, false, 660},
               {87, 300, 29, 71, true, true, 191.4f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.used);
    const MeterBar b = monthlyBar(c.used, c.target);
    EXPECT_FALSE(b.noTarget);
    EXPECT_EQ(b.usedPct, c.usedPct);
    EXPECT_EQ(b.remainingPct, c.remainingPct);
    EXPECT_EQ(b.showUsed, c.showUsed);
    EXPECT_EQ(b.showRemaining, c.showRemaining);
    EXPECT_NEAR(b.usedWidth, c.usedWidth, 0.01);
    EXPECT_NEAR(b.usedWidth + b.remainingWidth, 660, 0.01);
  }
}

// A target of zero or less cannot be divided by: the bar is all remaining part, without labels.
TEST(DeviceFormatTest, MonthlyBarWithoutATarget) {
  for (double target : {0.0, -5.0}) {
    const MeterBar b = monthlyBar(120, target);
    EXPECT_TRUE(b.noTarget);
    EXPECT_FALSE(b.showUsed || b.showRemaining);
    EXPECT_FLOAT_EQ(b.usedWidth, 0);
    EXPECT_FLOAT_EQ(b.remainingWidth, 660);
  }
}

// Use so far, divided by the days gone and multiplied by the days of the month. On 15 February 14
// days are gone, so 140 is 10 a day: 290 in a leap year, 280 otherwise.
TEST(DeviceFormatTest, MonthForecastAtThePaceSoFar) {
  struct Case {
    rt::LocalTime now;
    double used;
    std::optional<double> forecast;  // none before a full day has passed
  } cases[] = {
      {{.year = 2026, .month = 12, .day = 23, .hour = 10}, 150, 150 / (22 + 10 / 24.0) * 31},
      {{.year = 2024, .month = 2, .day = 15}, 140, 290},  // leap February: 29 days
      {{.year = 2025, .month = 2, .day = 15}, 140, 280},
      {{.year = 2026, .month = 4, .day = 1, .hour = 6}, 10, std::nullopt},
      {{.year = 2026, .month = 4, .day = 1, .hour = 23, .minute = 59, .second = 59}, 10, std::nullopt},
      {{.year = 2026, .month = 4, .day = 2}, 10, 300},               // one full day
      {{.year = 2026, .month = 4, .day = 2, .hour = 6}, 12.5, 300},  // 1.25 days: the real time gone
      {{.year = 2026, .month = 4, .day = 2, .hour = 12}, 15, 300},
      {{.year = 2024, .month = 12, .day = 31, .hour = 23, .minute = 59}, 620, 620 * 31 / (30 + 1439 / 1440.0)},
      {{.year = 2026, .month = 6, .day = 10}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.now.year) + "-" + std::to_string(c.now.month) + "-" + std::to_string(c.now.day) +
                 " " + std::to_string(c.now.hour));
    const std::optional<double> f = monthlyForecast(c.used, c.now);
    ASSERT_EQ(f.has_value(), c.forecast.has_value());
    if (f) EXPECT_NEAR(*f, *c.forecast, 1e-9);
  }
}

// Rounded to tenths, and a zero decimal is dropped: 12.04 gives "12", and 999.96 carries to
// "1000".
TEST(DeviceFormatTest, InstantaneousToTenths) {
  struct Case {
    double v;
    const char* text;
  } cases[] = {{1234.56, "1234.6"}, {0, "0"}, {12.04, "12"}, {12.05, "12.1"}, {999.96, "1000"}, {3.5, "3.5"}};
  for (const Case& c : cases) EXPECT_EQ(instantText(c.v), c.text) << c.v;
}

// Code 1 wins over the flag in the second argument; with code 0 the flag alone turns the loading
// line into the no-data message.
TEST(DeviceFormatTest, LoadingLineByFalloUser) {
  using Lines = std::array<std::string, 2>;
  EXPECT_EQ(loadingLine(0, false, "ana"), (Lines{"  Cargando Vivienda....  ana", ""}));
  EXPECT_EQ(loadingLine(1, false, "ana"), (Lines{"Problema Cargando datos ....", "Usuario o Contraseña Erroneos "}));
  EXPECT_EQ(loadingLine(2, false, "ana"), (Lines{"Problema Cargando datos ....", "No hay datos Registrados"}));
  EXPECT_EQ(loadingLine(0, true, "ana"), (Lines{"Problema Cargando datos ....", "No hay datos Registrados"}));
  EXPECT_EQ(loadingLine(1, true, "ana")[1], "Usuario o Contraseña Erroneos ");
}

}  // namespace
}  // namespace zelvo
