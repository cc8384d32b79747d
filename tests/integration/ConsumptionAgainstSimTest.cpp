// The meter's consumption calls against zelvo-sim: the month so far, and the
// monthly target that the next status reply reports.
#include <gtest/gtest.h>

#include "core/Format.h"
#include "integration/SimAppTest.h"
#include "service/Consumption.h"
#include "service/Status.h"

namespace zelvo::test {
namespace {

// Compares what the app stores after its consumption calls with what the simulator reports for the
// same device, either by asking the service directly or by polling it again. The calls finish only
// once the app has settled, so each test settles before reading the shared state in d() or the
// texts on screen. Refusals are covered as well: a month asked for by a foreign account, and a
// monthly target sent to a thermostat.
struct ConsumptionAgainstSim : SimAppTest {
  Consumption& consumption() { return *t().app->consumption; }
  // The service's own total for this month up to the app's present minute.
  std::optional<double> monthSoFar(const std::string& idzelvo) {
    const rt::LocalTime now = t().app->rt.wall.now();
    // Both bounds are 14-digit local times. At 09:30 on 17 May 2024 they are 20240500000000, whose
    // day 00 comes before any real day of the month, and 20240517093000.
    const std::optional<std::string> reply =
        sim().serviceGet("/zelvo/php/calcular_consumo.php/", {{"idzelvo", idzelvo},
                                                              {"inicio", rt::formatLocal(now, "%Y%m") + "00000000"},
                                                              {"fin", rt::formatLocal(now, "%Y%m%d%H%M") + "00"},
                                                              {"user", kSimUser},
                                                              {"newpass", kSimPassword}});
    // A good reply is '#' followed by the number; no reply, an empty one or another first
    // character gives no value.
    if (!reply || reply->empty() || (*reply)[0] != '#') return std::nullopt;
    return parseNumber(reply->substr(1));
  }
  // The "Enviar" touch of the settings screen, well after the last one.
  void submit() {
    t().advance(1000);
    consumption().envio_consumo_mensual(rt::TouchEvent{.phase = rt::Phase::Ended, .time = t().trt.clock.now()});
    t().settle();
  }
};

TEST_F(ConsumptionAgainstSim, MonthSoFarIsTheServicesTotal) {
  const std::string meter = idOf("CONSU");
  ASSERT_FALSE(meter.empty());
  const std::optional<double> expected = monthSoFar(meter);
  ASSERT_TRUE(expected);
  // A refused call leaves consumo_acumulado at 0, so a total of 0 would match even if nothing had
  // arrived.
  EXPECT_GT(*expected, 0);
  d().idzelvo = meter;

  consumption().consulta_consumo_acumulado(meter);
  consumption().consulta_consumo_acumulado_zonas(meter, 0);
  t().settle();
  EXPECT_EQ(d().consumo_acumulado, *expected);
  EXPECT_EQ(d().consumo_acumulado_zona, (std::map<int, double>{{0, *expected}}));
  EXPECT_EQ(t().console().find(" No hemos recibido  consumo: "), std::string::npos) << t().console();
}

TEST_F(ConsumptionAgainstSim, MonthOfADeviceOfAnotherAccountIsNotTaken) {
  const std::string other = "otra cuenta";
  ASSERT_EQ(sim().admin("/admin/account", {{"user", other}, {"password", kSimPassword}}), "#");
  d().user = other;
  consumption().consulta_consumo_acumulado(idOf("CONSU"));
  t().settle();
  EXPECT_EQ(d().consumo_acumulado, 0);
  EXPECT_NE(t().console().find(" No hemos recibido  consumo: &"), std::string::npos) << t().console();
}

TEST_F(ConsumptionAgainstSim, MonthlyTargetReachesTheMeter) {
  const std::string meter = idOf("CONSU");
  ASSERT_FALSE(meter.empty());
  g().ventana = "medidor";
  d().idzelvo = meter;
  d().tempsel = 450;
  submit();
  EXPECT_TRUE(t().hasText("Cambio Realizado")) << t().allText();
  EXPECT_TRUE(t().hasText(" mensual maximo a: 450 Kw"));

  // Forgets the value typed above, so the 450 checked at the end can only come from the status
  // reply.
  d().tempsel.reset();
  t().app->status->datosestado_medidor();
  t().settle();
  EXPECT_EQ(d().idzelvo, meter);
  EXPECT_EQ(d().tempsel, 450);
}

TEST_F(ConsumptionAgainstSim, MonthlyTargetOfAThermostatIsRefused) {
  const std::string thermostat = idOf("ZELVO");
  d().idzelvo = thermostat;
  // The same 450 that the meter accepts, so the amount is not what gets it refused.
  d().tempsel = 450;
  submit();
  EXPECT_TRUE(t().hasText("Fallo en el Envio")) << t().allText();
  EXPECT_TRUE(t().hasText("  el consumo mensual "));
  EXPECT_FALSE(t().hasText("Cambio Realizado"));
}

}  // namespace
}  // namespace zelvo::test
