// The calendar's date functions and the month grid, navigation and picks of the
// picker, on a bare scene.
#include <gtest/gtest.h>

#include "core/Palette.h"
#include "runtime/Scene.h"
#include "runtime/fake/FixedTextMetrics.h"
#include "screens/statistics/Calendar.h"
#include "screens/statistics/Fcalendario.h"

namespace zelvo {
namespace {

using namespace fcalendario;

TEST(FcalendarioTest, MonthStartsAndLengths) {
  struct Case {
    int mes, ano, firstWeekday, dias;
  } cases[] = {
      {1, 2000, 6, 31}, {2, 2000, 2, 29},  {2, 2023, 3, 28}, {2, 2024, 4, 29}, {3, 2024, 5, 31},
      {9, 2024, 7, 30}, {12, 2026, 2, 31}, {1, 2027, 5, 31}, {2, 2099, 7, 28}, {2, 2100, 1, 28},
      {2, 2400, 2, 29}, {12, 1999, 3, 31}, {1, 1970, 4, 31}, {2, 1900, 4, 28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mes) + "/" + std::to_string(c.ano));
    const MonthStart m = diaComienzoDelMes(c.mes, c.ano - 2000);
    EXPECT_EQ(m.firstWeekday, c.firstWeekday);
    EXPECT_EQ(m.dias, c.dias);
  }
  EXPECT_EQ(determinaSiEsBisiesto(24), 1);
  EXPECT_EQ(determinaSiEsBisiesto(23), 0);
  EXPECT_EQ(determinaSiEsBisiesto(0), 1);
  EXPECT_EQ(determinaSiEsBisiesto(100), 0);
}

// Within 2000-2099 the grid is the one of the offset formula the picker was first
// written with: ((y - 1) + floor((y - 1) / 4)) mod 7, the month offset, +1, +1
// after February in leap years, mod 7 with 0 as 7.
TEST(FcalendarioTest, MatchesTheOffsetFormulaForTheCentury) {
  const int offsets[12] = {0, 3, 3, 6, 1, 4, 6, 2, 5, 0, 3, 5};
  auto floorDiv = [](int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); };
  for (int y = 0; y <= 99; ++y) {
    for (int m = 1; m <= 12; ++m) {
      int w = ((y - 1) + floorDiv(y - 1, 4)) % 7;
      if (w < 0) w += 7;
      w += offsets[m - 1] + 1;
      if (y % 4 == 0 && m > 2) w += 1;
      w %= 7;
      if (w == 0) w = 7;
      ASSERT_EQ(diaComienzoDelMes(m, y).firstWeekday, w) << m << "/" << 2000 + y;
    }
  }
}

// Day counts from 1970 and back, days past a month's end counting on, and years far
// from 2000 on both sides of the epoch.
TEST(FcalendarioTest, DaysFromTheEpochAndBack) {
  struct Case {
    int ano, mes, dia;
    long dias;
    int roundYear, roundMonth, roundDay;
  } cases[] = {
      {1970, 1, 1, 0, 1970, 1, 1},      {2000, 3, 1, 11017, 2000, 3, 1},       {2024, 2, 29, 19782, 2024, 2, 29},
      {2024, 2, 30, 19783, 2024, 3, 1}, {2024, 3, 0, 19782, 2024, 2, 29},      {1969, 12, 31, -1, 1969, 12, 31},
      {1, 1, 1, -719162, 1, 1, 1},      {9999, 12, 31, 2932896, 9999, 12, 31}, {2026, 12, 45, 20832, 2027, 1, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ano << "-" << c.mes << "-" << c.dia);
    EXPECT_EQ(daysFromEpoch(c.ano, c.mes, c.dia), c.dias);
    int ano = 0, mes = 0, dia = 0;
    dateFromDays(c.dias, ano, mes, dia);
    EXPECT_EQ(ano, c.roundYear);
    EXPECT_EQ(mes, c.roundMonth);
    EXPECT_EQ(dia, c.roundDay);
  }
}

TEST(FcalendarioTest, NamesTodayAndComparison) {
  EXPECT_EQ(nombreMes(1), "Enero");
  EXPECT_EQ(nombreMes(9), "Septiembre");
  EXPECT_EQ(nombreMes(12), "Diciembre");
  EXPECT_EQ(nombreMes(13), "");
  const Today today = fechaActual(rt::LocalTime{.year = 2026, .month = 3, .day = 7});
  EXPECT_EQ(today.texto, "260307");
  EXPECT_EQ(today.ano, 2026);
  EXPECT_TRUE(comparacionDosFechas(15, 12, 2016, 10, 1, 2017));
  EXPECT_FALSE(comparacionDosFechas(10, 1, 2017, 15, 12, 2016));
  EXPECT_TRUE(comparacionDosFechas(3, 4, 2020, 3, 4, 2020));
  EXPECT_FALSE(comparacionDosFechas(4, 4, 2020, 3, 4, 2020));
  EXPECT_TRUE(comparacionDosFechas(30, 3, 2020, 1, 4, 2020));
}

struct PickerTest : ::testing::Test {
  rt::FixedTextMetrics metrics;
  rt::Scene scene{metrics};
  Calendar cal{scene};
  std::vector<std::string> picked;

  void open(int y, int m, int d) {
    rt::Obj menu = cal.buildIn(scene.root(), rt::LocalTime{.year = y, .month = m, .day = d, .hour = 12},
                               [this](const std::string& s) { picked.push_back(s); });
    menu.pos(150, 640);
    cal.activaBotones();
    cal.actualizaCabecera();
    cal.crearMatrizDias();
    cal.creaDiasDelMes();
  }
  // The numbers of the 42 cells, 0 for the hidden ones.
  std::vector<int> grid() const {
    std::vector<int> out;
    for (const auto& d : cal.dias) {
      EXPECT_EQ(d.imagen.isVisible(), d.numero != 0);
      out.push_back(d.imagen.isVisible() ? d.numero : 0);
    }
    return out;
  }
  std::string header() const {
    for (const auto& c : scene.drawList())
      if (c.kind == rt::DrawKind::Text && c.text.find(' ') != std::string::npos) return c.text;
    return "";
  }
  void tapAt(float x, float y) {
    scene.touch(rt::Phase::Began, x, y, 1000);
    scene.touch(rt::Phase::Ended, x, y, 1050);
  }
  void tapCell(size_t i) { tapAt(150 - 85 + float(i % 7) * 85 + 40, 640 + 95 + float(i / 7) * 85 + 40); }
  void previous() { tapAt(150 - 85 + 40, 680); }
  void next() { tapAt(150 + 425 + 40, 680); }
  void toggle() { tapAt(150 + 45 + 330 - 72 + 31, 680); }
};

TEST_F(PickerTest, GridFollowsTheFirstWeekdayAndTheMonthLength) {
  open(2024, 2, 10);  // 1 February 2024: Thursday
  EXPECT_EQ(header(), "Febrero 2024");
  std::vector<int> g = grid();
  EXPECT_EQ(g[2], 0);
  EXPECT_EQ(g[3], 1);
  EXPECT_EQ(g[31], 29);
  EXPECT_EQ(g[32], 0);
  // September 2024 starts on a Sunday: the first row holds only its last cell, and
  // the 30th needs the sixth row.
  for (int i = 0; i < 7; ++i) next();
  EXPECT_EQ(header(), "Septiembre 2024");
  g = grid();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(g[i], 0) << i;
  EXPECT_EQ(g[6], 1);
  EXPECT_EQ(g[35], 30);
  EXPECT_EQ(g[36], 0);
}

// The card and everything drawn behind it end with the rows in use: nothing of the
// picker sticks out under the card (its shadow grew with a six-row month only).
TEST_F(PickerTest, NothingSticksOutUnderTheCardWhateverTheRows) {
  struct Case {
    int year, month;
    int rows;
  } cases[] = {{2027, 1, 5}, {2024, 9, 6}, {2021, 2, 4}};  // February 2021: Monday the 1st, 28 days
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month));
    open(c.year, c.month, 1);
    float lastCell = 0, card = 0, lowest = 0;
    for (const auto& cmd : scene.drawList()) {
      if (cmd.kind != rt::DrawKind::RoundedRect) continue;
      if (cmd.w == 80 && cmd.h == 80) lastCell = std::max(lastCell, cmd.y + cmd.h);
      if (cmd.w > 500) card = cmd.hasFill && cmd.fill == palette::kPanel ? cmd.y + cmd.h : card;
      lowest = std::max(lowest, cmd.y + cmd.h);
    }
    EXPECT_FLOAT_EQ(lastCell, 640 + 95 + float(c.rows) * 85 - 5);
    EXPECT_GT(card, lastCell);
    EXPECT_LE(lowest, card + 6) << "only the shadow's edge shows under the card";
  }
}

TEST_F(PickerTest, NavigationCrossesYearsAndKeepsToFourDigitYears) {
  open(2026, 12, 23);
  next();
  EXPECT_EQ(header(), "Enero 2027");
  EXPECT_EQ(cal.mesActual, 1);
  EXPECT_EQ(cal.anoActual, 2027);
  EXPECT_EQ(grid()[4], 1);  // 1 January 2027: Friday
  previous();
  previous();
  EXPECT_EQ(header(), "Noviembre 2026");
  // February 2100: no leap day.
  cal.mesActual = 1;
  cal.anoActual = 2100;
  next();
  EXPECT_EQ(header(), "Febrero 2100");
  std::vector<int> g = grid();
  EXPECT_EQ(g[0], 1);  // a Monday
  EXPECT_EQ(g[27], 28);
  EXPECT_EQ(g[28], 0);
  cal.mesActual = 12;
  cal.anoActual = 9999;
  next();
  EXPECT_EQ(cal.anoActual, 9999);
  EXPECT_EQ(cal.mesActual, 12);
  cal.mesActual = 1;
  cal.anoActual = 1;
  previous();
  EXPECT_EQ(cal.anoActual, 1);
  EXPECT_EQ(cal.mesActual, 1);
}

TEST_F(PickerTest, PicksMoveTheRangeOnlyWhenInOrderButAlwaysReportTheDay) {
  open(2026, 12, 23);
  auto alphaOf = [&](int day) {
    for (const auto& d : cal.dias)
      if (d.numero == day) return d.imagen.getAlpha();
    return -1.f;
  };
  EXPECT_FLOAT_EQ(alphaOf(23), 0.4f);  // start and end are today
  EXPECT_FLOAT_EQ(alphaOf(10), 0.1f);
  // Mode 0: the 10th becomes the start.
  tapCell(1 + 9);  // 1 December 2026 is a Tuesday: cell 1
  EXPECT_EQ(picked.back(), "20261210");
  EXPECT_EQ((cal.getFechas()), (std::array<int, 6>{10, 12, 2026, 23, 12, 2026}));
  EXPECT_FLOAT_EQ(alphaOf(10), 0.4f);
  // A start after the end is reported but not taken.
  tapCell(1 + 27);
  EXPECT_EQ(picked.back(), "20261228");
  EXPECT_EQ(cal.diaInicial, 10);
  // Mode 1: an end before the start, or after today, is not taken.
  toggle();
  EXPECT_EQ(cal.modo, 1);
  tapCell(1 + 4);
  EXPECT_EQ(cal.diaFinal, 23);
  tapCell(1 + 25);
  EXPECT_EQ(picked.back(), "20261226");
  EXPECT_EQ(cal.diaFinal, 23);
  tapCell(1 + 19);
  EXPECT_EQ(cal.diaFinal, 20);
  EXPECT_EQ((cal.getFechasCadena()), (std::array<std::string, 2>{"2026-12-10", "2026-12-20"}));
  EXPECT_FLOAT_EQ(alphaOf(23), 0.1f);
  toggle();
  EXPECT_EQ(cal.modo, 0);
  // Another month shows no highlight; the buttons can be detached.
  next();
  EXPECT_FLOAT_EQ(alphaOf(10), 0.1f);
  cal.desactivaBotones();
  next();
  EXPECT_EQ(cal.mesActual, 1);
}

TEST_F(PickerTest, HidesAndShowsAndGoesAway) {
  open(2026, 12, 23);
  cal.visualizaOculta();
  EXPECT_EQ(cal.menu.y(), 9999);
  cal.visualizaOculta();
  EXPECT_EQ(cal.menu.y(), -220);
  const size_t before = scene.objectCount();
  EXPECT_GT(before, 84u);
  open(2026, 12, 23);  // a second picker replaces the first
  EXPECT_EQ(scene.objectCount(), before);
  cal.dismiss();
  cal.dismiss();
  EXPECT_FALSE(cal.isOpen());
  EXPECT_EQ(scene.objectCount(), 0u);
}

}  // namespace
}  // namespace zelvo
