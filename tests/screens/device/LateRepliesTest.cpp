// Replies that land after the user left the device screen that asked: they
// select nothing and raise nothing over the screen the user went to.
#include <string>

#include "screens/device/DeviceScreenFixture.h"

namespace zelvo::test {
namespace {

constexpr const char* kPendingMessage = "mensajespendientes_hash.php";
constexpr const char* kMessageShown = "mensaje_mostrado.php";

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

}  // namespace
}  // namespace zelvo::test
