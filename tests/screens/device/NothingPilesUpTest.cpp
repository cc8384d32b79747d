// A device screen left polling holds as many display objects after an hour as
// after its first minute, and runs no pulse timer while nothing is pending; a
// status request still open holds the next ticks' requests back.
#include <gtest/gtest.h>

#include "screens/device/DeviceScreenFixture.h"

namespace zelvo::test {
namespace {

struct NothingPilesUpTest : DeviceScreenTest {};

TEST_F(NothingPilesUpTest, AnHourOfPollingOnEachScreen) {
  ThermostatRow t2;
  t2.id = "T2";
  t2.zona = "Dormitorio";
  thermostatsReplyWith({ThermostatRow{}, t2});
  ShortRow p1, p2;
  p2.id = "P2";
  p2.zona = "Terraza";
  blindsReplyWith({p1, p2});
  ShortRow m1, m2;
  m1.id = "M1", m1.typeCode = m2.typeCode = "CONSU", m1.valueText = "812.3", m1.targetText = "300";
  m2.id = "M2", m2.zona = "Taller", m2.valueText = "40", m2.targetText = "200";
  meters({m1, m2});
  t.http().reply("calcular_consumo.php", "#120");

  struct Case {
    const char* name;
    Screen* screen;
  } cases[] = {{"principal", &thermostatScreen()}, {"persi", &blindsScreen()}, {"medidor", &medidor()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.screen->escenaprincipal();
    t.advance(60 * 1000);
    ASSERT_TRUE(d().idzelvo);
    const size_t afterAMinute = t.trt.scene->objectCount();
    const size_t timersAfterAMinute = t.trt.timers->size();
    t.advance(3600 * 1000);
    EXPECT_EQ(t.trt.scene->objectCount(), afterAMinute);
    EXPECT_EQ(t.trt.timers->size(), timersAfterAMinute);
    EXPECT_FALSE(dev().pintar_temp_timer.active());
    EXPECT_FALSE(dev().pintar_modo_timer.active());
    EXPECT_FALSE(dev().primera_vez_reloj_repeticion.active());
    EXPECT_FALSE(dev().loadingLineTimer.active());
    c.screen->borrarescenaprincipal();
  }
}

TEST_F(NothingPilesUpTest, ATickSendsNoStatusRequestWhileTheLastIsOpen) {
  // Everything hangs (the fixture's default): each screen sends one request in 20 s.
  struct Case {
    const char* name;
    Screen* screen;
    const char* status;
  } cases[] = {{"principal", &thermostatScreen(), kThermostatStatus},
               {"persi", &blindsScreen(), kBlindsStatus},
               {"medidor", &medidor(), kMeterStatus}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t.http().clearRequests();
    c.screen->escenaprincipal();
    t.advance(20000);
    EXPECT_EQ(sentCount(c.status), 1u);
    c.screen->borrarescenaprincipal();
  }
}

TEST_F(NothingPilesUpTest, PollingGoesOnAtThePaceOfTheReplies) {
  // Each reply (a transport error, so no data) takes a second: one request a
  // second instead of one every 200 ms tick.
  struct Case {
    const char* name;
    Screen* screen;
    const char* status;
  } cases[] = {{"persi", &blindsScreen(), kBlindsStatus}, {"medidor", &medidor(), kMeterStatus}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t.http().on(c.status, rt::ScriptedHttp::Reply{.transportError = true, .delayMs = 1000});
    t.http().clearRequests();
    c.screen->escenaprincipal();
    t.advance(10000);
    EXPECT_GE(sentCount(c.status), 8u);
    EXPECT_LE(sentCount(c.status), 10u);
    c.screen->borrarescenaprincipal();
  }
}

TEST_F(NothingPilesUpTest, TheThermostatsSixteenTicksCountWhileItsRequestHangs) {
  thermostatScreen().escenaprincipal();
  t.advance(15 * 275 + 100);
  EXPECT_FALSE(shows("No hay Dispos. Asociados"));
  t.advance(275);
  EXPECT_TRUE(shows("No hay Dispos. Asociados"));
  EXPECT_EQ(sentCount(kThermostatStatus), 1u);
  EXPECT_FALSE(dev().reloj_repeticion.active());
  EXPECT_FALSE(dev().primera_vez_reloj_repeticion.active());
}

}  // namespace
}  // namespace zelvo::test
