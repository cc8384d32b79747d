// Replies that land after the user left the device screen that asked: they
// select nothing and raise nothing over the screen the user went to. Replies that
// land late on the screen that asked, within the network's bound, are taken as if
// on time; past the bound a call is told once as failed; and a return to the
// screen while its reads are open sends none of them again.
#include <string>

#include "screens/device/DeviceScreenFixture.h"
#include "store/Store.h"

namespace zelvo::test {
namespace {

constexpr const char* kPendingMessage = "mensajespendientes_hash.php";
constexpr const char* kMessageShown = "mensaje_mostrado.php";
constexpr const char* kDeviceTypes = "tipos_de_dispositivos_de_usuario.php";
constexpr int64_t kLateMs = 40000;  // later than the client's former 30 s bound

struct LateRepliesTest : DeviceScreenTest {
  // The thermostat screen with its data drawn, then the homes screen opened from
  // the bar while a request is on its way.
  void leaveForTheHomes() {
    ASSERT_TRUE(t.tapText("Viviendas"));
    t.settle();
    ASSERT_EQ(g().ventana, "usuarios");
  }
};

TEST_F(LateRepliesTest, AStatusFailureAfterLeavingRaisesNoNotice) {
  thermostatsReplyWith({ThermostatRow{}});
  openThermostat();
  t.advance(6500 - 100 - t.trt.clock.now() % 6500);
  t.http().on(kThermostatStatus, rt::ScriptedHttp::Reply{.transportError = true, .delayMs = 800});
  const size_t asked = sentCount(kThermostatStatus);
  t.advance(200);  // the steady tick asks
  ASSERT_EQ(sentCount(kThermostatStatus), asked + 1);
  leaveForTheHomes();
  t.advance(1000);
  EXPECT_FALSE(t.hasText("Sin Conexion a Internet"));
  EXPECT_EQ(d().aviso_mostrado, "NO");
}

TEST_F(LateRepliesTest, AMessageThatLandsAfterLeavingIsNeitherShownNorReportedShown) {
  t.http().on(kPendingMessage, rt::ScriptedHttp::Reply{.body = "#m,Revision,¿Quiere una revision?,7", .delayMs = 800});
  t.http().reply(kMessageShown, "#");
  thermostatsReplyWith({ThermostatRow{}});
  openThermostat();
  ASSERT_EQ(t.requests(kPendingMessage).size(), 1u);
  leaveForTheHomes();
  t.advance(1000);
  EXPECT_FALSE(t.hasText("Revision"));
  EXPECT_EQ(d().mensaje_encontrado, 0);
  EXPECT_TRUE(t.requests(kMessageShown).empty());
}

// The network bounds its calls as the real client does.
struct LateReadsTest : DeviceScreenTest {
  LateReadsTest() { t.http().setBound(rt::kReplyBoundMs); }
  void lateReply(const char* pattern, const std::string& body, int times = 0) {
    t.http().on(pattern, rt::ScriptedHttp::Reply{.body = body, .delayMs = kLateMs}, times);
  }
};

TEST_F(LateReadsTest, ThermostatDataAt40sIsDrawnAndNoFailureIsTold) {
  lateReply(kThermostatStatus, thermostatsReply({ThermostatRow{}}));
  thermostatScreen().escenaprincipal();
  t.advance(kLateMs - 1000);
  EXPECT_EQ(sentCount(kThermostatStatus), 1u) << "ticks find the request open";
  EXPECT_FALSE(t.hasText("Sin Conexion a Internet"));
  t.advance(2000);
  EXPECT_FALSE(t.hasText("Sin Conexion a Internet"));
  EXPECT_EQ(d().idzelvo, "T1");
  EXPECT_TRUE(shows("Salon")) << t.allText();
}

TEST_F(LateReadsTest, AThermostatPollPastTheBoundIsToldOnceAndAskedAgain) {
  t.http().hang(kThermostatStatus);
  thermostatScreen().escenaprincipal();
  t.advance(rt::kReplyBoundMs - 500);
  EXPECT_FALSE(t.hasText("Sin Conexion a Internet"));
  EXPECT_EQ(sentCount(kThermostatStatus), 1u);
  t.advance(1000);
  EXPECT_TRUE(t.hasText("Sin Conexion a Internet"));
  ASSERT_TRUE(t.tapText("Pulse para cerrar"));
  // The next poll (at the slow pace of a stopped screen, at most 120 s apart)
  // asks again, and its own failure comes only past its own bound.
  t.advance(125000);
  EXPECT_EQ(sentCount(kThermostatStatus), 2u);
  EXPECT_FALSE(t.hasText("Sin Conexion a Internet"));
}

TEST_F(LateReadsTest, AMessageAt40sIsShownOnTheBuildThatAskedAndMarkedShown) {
  lateReply(kPendingMessage, "#m,Revision,¿Quiere una revision?,7");
  t.http().reply(kMessageShown, "#");
  thermostatsReplyWith({ThermostatRow{}});
  openThermostat();
  ASSERT_EQ(sentCount(kPendingMessage), 1u);
  t.advance(kLateMs);
  EXPECT_TRUE(t.hasText("Revision"));
  EXPECT_EQ(d().mensaje_encontrado, 1);
  ASSERT_EQ(t.requests(kMessageShown).size(), 1u);
  EXPECT_NE(t.requests(kMessageShown)[0].find("&idzelvo=T1&id=7"), std::string::npos);
}

// Returns to the thermostat screen through the start sequence, as the bar's
// "Principal" does, while the device types and the message are still on their way.
TEST_F(LateReadsTest, ReturnsWhileTheTypesAndTheMessageAreOpenSendNeitherAgainAndBothLand) {
  ASSERT_TRUE(t.app->store->insertHome("ana", "secreta", "1", "Casa"));
  lateReply(kDeviceTypes, "#ZELVO,PERSI,");
  lateReply(kPendingMessage, "#m,Revision,¿Quiere una revision?,7");
  t.http().reply(kMessageShown, "#");
  thermostatsReplyWith({ThermostatRow{}});
  t.app->ctx.nav.runStart();
  t.advance(1000);
  ASSERT_EQ(g().ventana, "principal");
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(t.tapText("Ajustes"));
    t.advance(1500);
    ASSERT_TRUE(t.tapText("Principal"));
    t.advance(1500);
  }
  EXPECT_EQ(sentCount(kDeviceTypes), 1u);
  EXPECT_EQ(sentCount(kPendingMessage), 1u);
  EXPECT_EQ(d().tipos_de_dispositivo_diferente, 0);
  t.advance(kLateMs);
  // The types are set (the bar lets the user swipe) and the message shows on the
  // thermostat screen built now.
  EXPECT_EQ(d().tipos_de_dispositivo_diferente, 2);
  EXPECT_EQ(g().ventana, "principal");
  EXPECT_TRUE(t.hasText("Revision"));
  // Once they have landed, a return asks for the types again.
  ASSERT_TRUE(answerNotice("NO"));
  t.advance(1500);
  ASSERT_TRUE(t.tapText("Ajustes"));
  t.advance(1500);
  ASSERT_TRUE(t.tapText("Principal"));
  t.advance(1500);
  EXPECT_EQ(sentCount(kDeviceTypes), 2u);
}

}  // namespace
}  // namespace zelvo::test
