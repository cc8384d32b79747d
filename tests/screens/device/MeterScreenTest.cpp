// The meter screen: the monthly bar and its labels, the instantaneous digits, the
// table with each row's month asked for once, row selection, the month values of
// a previous home, and the switch to the thermostat screen without a meter.
#include <gtest/gtest.h>

#include "core/Palette.h"
#include "screens/device/DeviceScreenFixture.h"

namespace zelvo::test {
namespace {

constexpr const char* kMonth = "calcular_consumo.php";

// Scripts nothing by itself: each test sets its status and month replies before it opens the
// screen, and a request left unscripted stays open because of the fixture's catch-all.
struct MeterTest : DeviceScreenTest {
  static ShortRow meter(const std::string& instant = "1234.56", const std::string& target = "300") {
    ShortRow r;
    r.id = "M1";
    r.zona = "Casa";
    r.valueText = instant;
    r.targetText = target;
    r.typeCode = "CONSU";
    return r;
  }
  // rfind with position 0 can only match at the start, so this is a prefix test.
  bool showsTextStarting(const std::string& lead) const {
    for (const auto& v : t.texts())
      if (v.text.rfind(lead, 0) == 0) return true;
    return false;
  }
  // The width of the bar part drawn in `color` at the bar's height.
  float barPartWidth(rt::Color color) {
    float w = 0;
    // Measures how far right the colour reaches from the bar's start, not the width of one shape,
    // so a part drawn in several pieces still gives its full length: a piece starting 10 in and
    // 320 wide gives 330. Without a match the result is 0.
    for (const auto& c : t.trt.scene->drawList())
      if ((c.kind == rt::DrawKind::RoundedRect || c.kind == rt::DrawKind::Rect) && c.fill == color && c.h == 80 &&
          c.x >= MeterScreen::kBarX)
        w = std::max(w, c.x + c.w - MeterScreen::kBarX);
    return w;
  }
};

// The width follows the rounded percentage: 80 of 300 is 26.7%, shown as 27%, and 660 * 0.27 is
// 178.2, where the unrounded share would give 176, outside the tolerance of 1. Past the target the
// bar stops at its full 660 while the label goes on to 150%. The small shares in the table, 30%
// and below, go without their label.
TEST_F(MeterTest, MonthlyBarAgainstATargetOfThreeHundred) {
  struct Case {
    const char* used;
    const char* shownUsed;       // "" when not printed
    const char* shownRemaining;  // "" when not printed
    const char* hidden;          // a percentage that must not show
    float usedWidth;
  } cases[] = {{"150", "50%", "50%", "", 330},
               {"80", "", "73%", "27%", 660 * 0.27f},
               {"210", "70%", "", "30%", 660 * 0.70f},
               {"450", "150%", "", "0%", 660},
               // Shown as the reply wrote it.
               {"150.50", "50%", "50%", "", 330},
               {"075", "", "75%", "25%", 660 * 0.25f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.used);
    // A stored month is not asked for again, so the value left by the previous case must go back
    // to 0 or this case's reply would never be fetched.
    d().consumo_acumulado = 0;
    t.http().reply(kMonth, std::string("#") + c.used);
    meters({meter()});
    openMeter();
    t.advance(6500);
    // The number is parsed while the label keeps the reply's own text: "075" is stored as 75 but
    // shown as "075W/h".
    EXPECT_DOUBLE_EQ(d().consumo_acumulado, std::stod(c.used));
    EXPECT_TRUE(shows(std::string("Consumo: ") + c.used + "W/h"));
    EXPECT_TRUE(shows("300W/h")) << "the target, the empty consumo field, the unit";
    if (*c.shownUsed)
      EXPECT_TRUE(shows(c.shownUsed) && shows(" Cons.. Actual"));
    else
      EXPECT_FALSE(shows(" Cons.. Actual"));
    if (*c.shownRemaining) {
      EXPECT_TRUE(shows(c.shownRemaining) && shows(" Cons. Restante"));
    } else {
      EXPECT_FALSE(shows(" Cons. Restante"));
    }
    if (*c.hidden) {
      EXPECT_FALSE(shows(c.hidden));
    }
    EXPECT_NEAR(barPartWidth(rt::rgb(0x2F6FDE)), c.usedWidth, 1.0f);
    medidor().borrarescenaprincipal();
  }
}

// The fixture's local time is 23 December 10:00: 22 days and 10 hours of 31 gone.
TEST_F(MeterTest, TheMonthsForecastMarksTheBarAndTurnsOrangePastTheTarget) {
  // The forecast scales the month so far to its full length: 538 of 744 hours have passed, so 150
  // becomes 150 * 744 / 538 = 207.43, printed as 207. Its mark stands at 207.43 / 300 of the 660
  // wide bar. For 250 the forecast is 345.7, past the target of 300, so the mark stays at the
  // bar's end, its centre 2.5 inside the edge.
  struct Case {
    const char* used;
    const char* line;
    float markCentre;  // x of the mark's middle
    rt::Color color;
  } cases[] = {{"150", "Prevision: 207W/h", MeterScreen::kBarX + 207.43f / 300 * 660, palette::kPrimaryDark},
               {"250", "Prevision: 346W/h", MeterScreen::kBarX + 660 - 2.5f, palette::kRising},
               {"210", "Prevision: 290W/h", MeterScreen::kBarX + 290.41f / 300 * 660, palette::kPrimaryDark}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.used);
    d().consumo_acumulado = 0;
    t.http().reply(kMonth, std::string("#") + c.used);
    meters({meter()});
    openMeter();
    EXPECT_FALSE(showsTextStarting("Prevision: ")) << "nothing to foretell before the month arrives";
    t.advance(6500);
    auto line = drawCommandOf(c.line);
    ASSERT_TRUE(line) << t.allText();
    EXPECT_EQ(line->fill, c.color) << "a text is drawn in its fill";
    std::optional<rt::DrawCommand> mark;
    // The mark is told from the bar's own parts by being 16 taller than the bar; if several
    // rectangles match, the last one drawn is kept.
    for (const auto& cmd : t.trt.scene->drawList())
      if (cmd.kind == rt::DrawKind::Rect && cmd.h == MeterScreen::kBarH + 16) mark = cmd;
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->fill, c.color);
    EXPECT_NEAR(mark->x + mark->w / 2, c.markCentre, 1.0f);
    medidor().borrarescenaprincipal();
  }
}

// On the 1st at 06:00 a quarter of a day says little of the month: no line, no
// mark. On the 2nd at 06:00 the forecast runs at the real pace of 1.25 days.
TEST(MeterForecastTest, OnlyOnceAFullDayOfTheMonthHasPassed) {
  struct At : DeviceScreenTest {
    explicit At(const char* local) : DeviceScreenTest(options(local)) {}
    static rt::TestRuntimeOptions options(const char* local) {
      rt::TestRuntimeOptions o;
      o.nowEpoch = rt::WallClock::parseLocal(local);
      return o;
    }
    void TestBody() override {}
  };
  struct Case {
    const char* local;
    const char* line;  // nullptr: no forecast
  } cases[] = {{"2027-01-01T06:00", nullptr}, {"2027-01-02T06:00", "Prevision: 248W/h"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.local);
    At at(c.local);
    at.t.http().reply(kMonth, "#10");
    ShortRow m = MeterTest::meter("500", "240");
    m.lastDataDate = "202701020600";
    at.meters({m});
    at.openMeter();
    at.t.advance(6500);
    ASSERT_TRUE(at.shows("Consumo: 10W/h")) << at.t.allText();
    bool mark = false;
    for (const auto& cmd : at.t.trt.scene->drawList())
      mark = mark || (cmd.kind == rt::DrawKind::Rect && cmd.h == MeterScreen::kBarH + 16);
    if (c.line) {
      EXPECT_TRUE(at.shows(c.line)) << at.t.allText();
      EXPECT_TRUE(mark);
      EXPECT_EQ(at.drawCommandOf(c.line)->fill, palette::kRising) << "248 passes the target of 240";
    } else {
      for (const auto& v : at.t.texts()) EXPECT_EQ(v.text.rfind("Prevision", 0), std::string::npos) << v.text;
      EXPECT_FALSE(mark);
    }
  }
}

// Before its month has come the meter shows no month value, as the thermostat
// shows no value before its data: no "0W/h", no percentages, no forecast.
TEST_F(MeterTest, NoMonthValueBeforeTheMonthComes) {
  t.http().reply(kMonth, "&");  // no month yet: asked again at each tick
  meters({meter()});
  openMeter();
  t.advance(6500);
  EXPECT_TRUE(shows("Consumo Acumulado"));
  EXPECT_TRUE(shows("300W/h")) << "the target is in the status";
  EXPECT_TRUE(shows("1234.6")) << "so is the instantaneous consumption";
  for (const auto& v : t.texts()) {
    EXPECT_EQ(v.text.rfind("Consumo: ", 0), std::string::npos) << v.text;
    EXPECT_EQ(v.text.find('%'), std::string::npos) << v.text;
    EXPECT_EQ(v.text.rfind("Prevision", 0), std::string::npos) << v.text;
  }
  EXPECT_FLOAT_EQ(barPartWidth(rt::rgb(0x2F6FDE)), 0);
  // A month of 0 is a value.
  t.http().reply(kMonth, "#0");
  t.advance(2 * 6500);
  EXPECT_TRUE(shows("Consumo: 0W/h")) << t.allText();
  EXPECT_TRUE(shows("100%"));
}

// Dividing by a target of 0 would give infinity, or not-a-number for 0 / 0, so every visible text
// is searched for traces of either and for a percentage.
TEST_F(MeterTest, ATargetOfNoughtShowsAnEmptyBar) {
  t.http().reply(kMonth, "#120");
  meters({meter("50", "0")});
  openMeter();
  t.advance(6500);
  EXPECT_TRUE(shows("Sin objetivo"));
  for (const auto& v : t.texts()) {
    EXPECT_EQ(v.text.find("inf"), std::string::npos) << v.text;
    EXPECT_EQ(v.text.find("nan"), std::string::npos) << v.text;
    EXPECT_EQ(v.text.find('%'), std::string::npos) << v.text;
  }
  EXPECT_FLOAT_EQ(barPartWidth(rt::rgb(0x2F6FDE)), 0);
}

// One decimal is kept and a zero decimal is dropped: 1234.56 shows as 1234.6 and 12.04 as 12. Zero
// is a valid reading and is shown, while a negative one hides the whole block. The digits start at
// size 320 and shrink until they fit a width of 510.
TEST_F(MeterTest, InstantaneousConsumptionInShrinkingDigits) {
  struct Case {
    const char* reported;
    const char* shown;  // nullptr: the block is hidden
  } cases[] = {{"1234.56", "1234.6"}, {"0", "0"}, {"12.04", "12"}, {"-3", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reported);
    meters({meter(c.reported)});
    openMeter();
    if (c.shown) {
      EXPECT_TRUE(shows("Consumo instantaneo"));
      auto digits = drawCommandOf(c.shown);
      ASSERT_TRUE(digits);
      EXPECT_LE(digits->w, 510);
      EXPECT_LE(digits->fontSize, 320);
      EXPECT_EQ(int(320 - digits->fontSize) % 4, 0) << "shrinks in steps of 4";
    } else {
      EXPECT_FALSE(shows("Consumo instantaneo"));
    }
    medidor().borrarescenaprincipal();
  }
  meters({meter("7")});
  openMeter();
  EXPECT_FLOAT_EQ(drawCommandOf("7")->fontSize, 320) << "a short value keeps the largest size";
}

TEST_F(MeterTest, ShowsNameConnectionAndAsksTheMonthOnceFetched) {
  t.http().reply(kMonth, "#150");
  meters({meter()});
  openMeter();
  EXPECT_TRUE(shows("Casa"));
  EXPECT_TRUE(shows("Medidor de Corriente Conectado a Internet "));
  EXPECT_TRUE(shows(" Consumo Mensual"));
  EXPECT_TRUE(shows("Consumo Acumulado") && shows("Consumo Objetivo "));
  // Counted after the first draw, which has already sent the query; the three steady intervals
  // that follow must leave the number unchanged.
  const auto asked = t.requests(kMonth).size();
  EXPECT_GE(asked, 1u);
  t.advance(6500 * 3);
  EXPECT_EQ(t.requests(kMonth).size(), asked) << "a stored month is not asked again";
  EXPECT_FALSE(shows(" Zona           Cons Instant   Cons Acumu   Cons Obj")) << "one meter: no table";
}

// Two meters make the table appear, with M1 selected as the first record. The constructor opens
// the screen, so a test starts with the table already drawn and can only change replies for later
// requests.
struct MeterTableTest : MeterTest {
  MeterTableTest() {
    ShortRow b = meter("88.2", "500");
    b.id = "M2";
    b.zona = "Taller";
    b.modo = "ZELVO";
    // Each row's month by its id; the selected meter's query looks the same.
    t.http().reply("calcular_consumo.php/?idzelvo=M1", "#150");
    // The rules match on the id, so that M1 and M2 get different months and a value stored under
    // the wrong row would show.
    t.http().reply("calcular_consumo.php/?idzelvo=M2", "#42.6");
    meters({meter(), b});
    openMeter();
  }
};

TEST_F(MeterTableTest, RowsWithTheirMonthAskedForUntilStored) {
  EXPECT_TRUE(shows(" Zona           Cons Instant   Cons Acumu   Cons Obj"));
  EXPECT_TRUE(shows("1234.56 Kwh") && shows("300 Kw"));
  EXPECT_TRUE(shows("88.2 Kwh") && shows("500 Kw"));
  t.advance(6500);
  // Row values are indexed from 0 in reply order, so 1 is M2.
  EXPECT_DOUBLE_EQ(d().consumo_acumulado_zona.at(1), 42.6);
  EXPECT_TRUE(shows("43 Kw")) << "rounded half up";
  EXPECT_TRUE(shows("150 Kw"));
  const size_t asked = t.requests("calcular_consumo.php/?idzelvo=M2").size();
  t.advance(6500 * 4);
  EXPECT_EQ(t.requests("calcular_consumo.php/?idzelvo=M2").size(), asked) << "a stored row value is never asked again";
}

TEST_F(MeterTest, AMonthServiceThatHangsHoldsOneQueryOfEachKindOpen) {
  // Every redraw asks until the month is stored: while the first queries hang,
  // the selected meter's and each row's, none is sent again.
  t.http().hang(kMonth);
  ShortRow b = meter("88.2", "500");
  b.id = "M2";
  b.zona = "Taller";
  meters({meter(), b});
  openMeter();
  t.advance(6500);
  // M1 is counted twice, once as the selected meter and once as a table row, since the two queries
  // are tracked apart.
  const size_t asked = t.requests(kMonth).size();
  EXPECT_EQ(asked, 3u) << "the selected meter, and each of the two rows";
  t.advance(6500 * 10);
  EXPECT_EQ(t.requests(kMonth).size(), asked);
}

TEST_F(MeterTableTest, RowTouchSelectsTheMeterAndAsksItsMonthAgain) {
  t.advance(6500);
  auto row = textsEqual("Taller");
  ASSERT_EQ(row.size(), 1u);
  t.press(200, row[0].y + row[0].h / 2);
  EXPECT_EQ(d().idzelvo, "M2");
  EXPECT_DOUBLE_EQ(d().consumo_acumulado, 0);
  EXPECT_DOUBLE_EQ(d().nuevo_tempsel, 500);
  EXPECT_EQ(d().nuevo_modo, "ZELVO");
  // The other meter's month is not known yet: no value rather than 0 and 100%.
  EXPECT_FALSE(showsTextStarting("Consumo: ")) << t.allText();
  EXPECT_FALSE(shows("100%"));
  EXPECT_FALSE(shows(" Cons. Restante"));
  t.release(200, row[0].y + row[0].h / 2);
  t.advance(6500 * 2);
  EXPECT_DOUBLE_EQ(d().consumo_acumulado, 42.6);
  EXPECT_DOUBLE_EQ(d().nuevo_tempsel, 0) << "the reply of the same target clears it";
}

TEST_F(MeterTableTest, TheMonthOfAPreviousHomeIsNotShown) {
  t.advance(6500);
  ASSERT_DOUBLE_EQ(d().consumo_acumulado, 150);
  medidor().borrarescenaprincipal();
  // Another home becomes current elsewhere; its month queries go unanswered here.
  d().user = "bea";
  t.http().hang(kMonth);
  openMeter();
  EXPECT_DOUBLE_EQ(d().consumo_acumulado, 0);
  EXPECT_TRUE(d().consumo_acumulado_zona.empty());
  t.advance(6500);
  EXPECT_TRUE(shows("Taller")) << "the new home's table";
  EXPECT_FALSE(showsTextStarting("Consumo: ")) << "its month has not come";
  EXPECT_FALSE(shows("43 Kw"));
  EXPECT_FALSE(shows("150 Kw"));
  EXPECT_NE(t.requests(kMonth).back().find("user=bea"), std::string::npos);
}

TEST_F(MeterTest, NoMeterInTheAccountOpensTheThermostatScreen) {
  // This reply holds no record. The switch must show both in the current window and in the saved
  // preference.
  t.http().reply(kMeterStatus, "%");
  medidor().escenaprincipal();
  t.advance(1000);
  EXPECT_EQ(g().ventana, "principal");
  EXPECT_EQ(t.trt.prefs.get("app", "ult_ventana"), "principal");
}

TEST_F(MeterTest, KeepsAskingWithoutATickLimit) {
  t.http().fail(kMeterStatus);  // each poll ends, so each tick may ask again
  medidor().escenaprincipal();
  t.advance(10000);
  // More than 40 polls in 10 seconds means under 250 ms between them on average: until data
  // arrives the screen asks far more often than the steady 6500 ms.
  EXPECT_GT(sentCount(kMeterStatus), 40u);
  EXPECT_TRUE(shows("  Cargando Vivienda....  ana"));
}

}  // namespace
}  // namespace zelvo::test
