/*
 * Follows the consumption calls from the clock to the stored value: the period is built from the
 * local time, goes into the URL, and the reply is parsed into either the single total or the entry
 * of a row. The monthly target goes the other way, from `tempsel` to the server, with a notice
 * telling the result. The fixture starts the clock at a fixed minute so that whole URLs can be
 * compared. A reply has to be scripted before the call, and settle() has to run before its effect
 * is checked.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "service/ConsumptionReply.h"
#include "service/ServiceFixture.h"

namespace zelvo::test {
namespace {

// The start is year and month followed by eight zeros, and the end is the current minute with its
// seconds dropped: 09:05:41 on 14 March 2024 ends at 20240314090500. Day 00 keeps the start below
// the end even at midnight on the first of a month.
TEST(ConsumptionReply, PeriodIsDayZeroToNowWithZeroSeconds) {
  struct Case {
    rt::LocalTime now;
    std::string inicio, fin;
  } cases[] = {
      {{2024, 3, 14, 9, 5, 41}, "20240300000000", "20240314090500"},
      {{2024, 12, 31, 23, 59, 59}, "20241200000000", "20241231235900"},
      {{2025, 1, 1, 0, 0, 0}, "20250100000000", "20250101000000"},
  };
  for (auto& c : cases) {
    auto p = consumptionPeriod(c.now);
    EXPECT_EQ(p.inicio, c.inicio);
    EXPECT_EQ(p.fin, c.fin);
  }
}

// Everything after the marker has to be one finite number. A plain strtod would take 12 out of
// "#12 kW" and would accept "inf"; both are refused here, as is a decimal comma.
TEST(ConsumptionReply, OnlyAMarkerAndANumber) {
  EXPECT_EQ(parseConsumption("#123.5"), 123.5);
  EXPECT_EQ(parseConsumption("#0"), 0);
  for (const char* bad : {"", "#", "123", "&12", "#12,5", "#abc", "#12 kW", "#inf"})
    EXPECT_FALSE(parseConsumption(bad)) << bad;
}

// One minute before the year ends, so a short advance changes minute, day, month and year
// together.
rt::TestRuntimeOptions lastMinuteOf2024() {
  rt::TestRuntimeOptions o;
  o.nowEpoch = rt::WallClock::parseLocal("2024-12-31T23:59");
  return o;
}

struct ConsumptionTest : ServiceTest {
  ConsumptionTest() : ServiceTest(lastMinuteOf2024()) {}
  Consumption& consumption() { return *t.app->consumption; }
};

// Both queries send this same URL; they differ only in where the result is stored. Its dates hold
// while the clock stays within 23:59.
const std::string kQuery =
    "https://service.test/zelvo/php/calcular_consumo.php/"
    "?idzelvo=M1&inicio=20241200000000&fin=20241231235900&user=ana&newpass=pw";

TEST_F(ConsumptionTest, MonthSoFarOfTheSelectedMeter) {
  t.http().reply("calcular_consumo.php", "#152.5", 1);
  consumption().consulta_consumo_acumulado("M1");
  settle();
  EXPECT_EQ(sent(), std::vector<std::string>{kQuery});
  EXPECT_EQ(d().consumo_acumulado, 152.5);
}

// The second argument is the key of the result: 80 is stored under 2, and the single total stays
// at 0.
TEST_F(ConsumptionTest, MonthSoFarOfARow) {
  t.http().reply("calcular_consumo.php", "#80", 1);
  consumption().consulta_consumo_acumulado_zonas("M1", 2);
  settle();
  EXPECT_EQ(sent(), std::vector<std::string>{kQuery});
  EXPECT_EQ(d().consumo_acumulado_zona, (std::map<int, double>{{2, 80}}));
  EXPECT_EQ(d().consumo_acumulado, 0);
}

// 23:59 plus two minutes is 00:01 on 1 January, so the start has to move to month 01 of 2025 as
// well. A period worked out once and kept would fail here.
TEST_F(ConsumptionTest, TheEndMovesWithTheClock) {
  t.advance(2 * 60 * 1000);  // into 2025
  t.http().reply("calcular_consumo.php", "#1");
  consumption().consulta_consumo_acumulado("M1");
  EXPECT_EQ(sent().back(),
            "https://service.test/zelvo/php/calcular_consumo.php/"
            "?idzelvo=M1&inicio=20250100000000&fin=20250101000100&user=ana&newpass=pw");
}

TEST_F(ConsumptionTest, AnythingButANumberChangesNothingAndIsLogged) {
  // Values other than zero, so that a failed reading that reset them would be noticed.
  d().consumo_acumulado = 10;
  d().consumo_acumulado_zona[0] = 5;
  for (const char* reply : {"&", "#", "#n/a", ""}) {
    SCOPED_TRACE(reply);
    // Emptied on each pass, so the log line found below belongs to this reply and not to an
    // earlier one.
    t.trt.console.lines.clear();
    t.http().reply("calcular_consumo.php", reply, 1);
    consumption().consulta_consumo_acumulado("M1");
    settle();
    t.http().reply("calcular_consumo.php", reply, 1);
    consumption().consulta_consumo_acumulado_zonas("M1", 0);
    settle();
    EXPECT_EQ(d().consumo_acumulado, 10);
    EXPECT_EQ(d().consumo_acumulado_zona, (std::map<int, double>{{0, 5}}));
    EXPECT_NE(t.console().find(" No hemos recibido  consumo: "), std::string::npos);
  }
  // A transport failure has to leave the last total alone too, not just an unreadable reply.
  t.http().fail("calcular_consumo.php", 1);
  consumption().consulta_consumo_acumulado("M1");
  settle();
  EXPECT_EQ(d().consumo_acumulado, 10);
}

struct MonthlyTargetTest : ConsumptionTest {
  void SetUp() override {
    d().idzelvo = "M1";
    d().tempsel = 300;
    // Moves the clock on so that the first touch of a test is not taken for a repeat.
    t.advance(1000);
  }
  // The touch carries the time of the fake clock, because the sender compares that time with
  // pretime.
  rt::TouchEvent touch(rt::Phase phase = rt::Phase::Ended) {
    rt::TouchEvent e;
    e.phase = phase;
    e.time = t.trt.clock.now();
    return e;
  }
  const std::string kSend =
      "https://service.test/zelvo/php/cambiar_consumo_mensual.php/"
      "?idzelvo=M1&consumo=300&user=ana&newpass=pw";
};

TEST_F(MonthlyTargetTest, SendsOncePerTouchAndTellsTheResult) {
  t.http().reply("cambiar_consumo_mensual.php", "#", 1);
  // The beginning of a touch sends nothing; only its end does, which gives one request per tap.
  consumption().envio_consumo_mensual(touch(rt::Phase::Began));
  EXPECT_TRUE(sent().empty());
  consumption().envio_consumo_mensual(touch());
  // Checked before settle(): the time is recorded when the request is started, so a second tap is
  // held back even while the reply is pending.
  EXPECT_EQ(g().pretime, t.trt.clock.now());
  settle();
  EXPECT_EQ(sent(), std::vector<std::string>{kSend});
  EXPECT_TRUE(t.hasText("Cambio Realizado "));
  EXPECT_TRUE(t.hasText(" mensual maximo a: 300 Kw"));
  EXPECT_TRUE(t.hasText("correctamente."));

  // Again within 500 ms: nothing.
  t.advance(500);
  consumption().envio_consumo_mensual(touch());
  EXPECT_EQ(sent().size(), 1u);

  // Now 501 ms have passed since the accepted touch, so the gap has to be more than 500 ms. It
  // also shows that the refused touch left pretime alone; otherwise only 1 ms would have passed.
  t.advance(1);
  // A fraction is sent with a decimal point, while the whole number 300 above went out without
  // one.
  d().tempsel = 1250.5;
  t.http().reply("cambiar_consumo_mensual.php", "&", 1);
  consumption().envio_consumo_mensual(touch());
  settle();
  EXPECT_EQ(sent().back(),
            "https://service.test/zelvo/php/cambiar_consumo_mensual.php/"
            "?idzelvo=M1&consumo=1250.5&user=ana&newpass=pw");
  EXPECT_TRUE(t.hasText("Fallo en el Envio "));
  EXPECT_TRUE(t.hasText("  el consumo mensual "));

  t.advance(1000);
  t.http().fail("cambiar_consumo_mensual.php", 1);
  // Removes the previous notice, so the text found below can only come from the failed request.
  t.app->notices->dismiss();
  consumption().envio_consumo_mensual(touch());
  settle();
  EXPECT_TRUE(t.hasText("Fallo a la hora de cambiar "));

  // No target read yet: nothing is sent.
  t.advance(1000);
  const size_t before = sent().size();
  d().tempsel.reset();
  consumption().envio_consumo_mensual(touch());
  settle();
  EXPECT_EQ(sent().size(), before);
}

// The device is checked before pretime is written, so a touch that sends nothing does not start
// the 500 ms wait.
TEST_F(MonthlyTargetTest, NothingWithoutADevice) {
  d().idzelvo.reset();
  const int64_t before = g().pretime;
  consumption().envio_consumo_mensual(touch());
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(g().pretime, before);
}

}  // namespace
}  // namespace zelvo::test
