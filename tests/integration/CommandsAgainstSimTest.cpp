// Publish-state records against zelvo-sim: what the device reports at the next
// status polls, and the pending target that the confirming reply clears.
#include <gtest/gtest.h>

#include <cmath>

#include "integration/SimAppTest.h"
#include "screens/DeviceScreenState.h"
#include "service/Commands.h"
#include "service/Status.h"
#include "shell/Format.h"

namespace zelvo::test {
namespace {

struct CommandsAgainstSim : SimAppTest {
  void SetUp() override {
    SimAppTest::SetUp();
    if (HasFatalFailure()) return;
    // The thermostat screen is the one built, its first thermostat selected.
    g().ventana = "principal";
    poll();
    ASSERT_EQ(d().idzelvo, idOf("ZELVO"));
  }
  void poll() {
    t().app->status->datosestado();
    t().settle();
  }
  bool pollUntil(const std::function<bool()>& done) {
    return SimAppTest::pollUntil([this] { t().app->status->datosestado(); }, done);
  }
  Commands& commands() { return *t().app->commands; }
};

TEST_F(CommandsAgainstSim, TargetRecordMakesTheThermostatManualAtThatTarget) {
  commands().enviamos_tempsel_mqtt(23.5);
  t().settle();
  EXPECT_TRUE(pollUntil([this] { return d().tempsel == 23.5 && d().modo == "MANUAL"; }))
      << "reported target " << d().tempsel.value_or(-1) << ", mode " << d().modo.value_or("<absent>");
  EXPECT_EQ(d().idzelvo, idOf("ZELVO"));
}

TEST_F(CommandsAgainstSim, ModeRecordsChangeTheReportedMode) {
  struct Case {
    const char* mode;
  } cases[] = {{"OFF"}, {"MANUAL"}, {"ZELVO"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const Text temperatura = d().temperatura;
    const Text tempmin = d().tempmin;
    commands().enviamos_modo_mqtt(c.mode);
    t().settle();
    ASSERT_TRUE(pollUntil([&] { return d().modo == c.mode; })) << "reported mode " << d().modo.value_or("<absent>");
    if (std::string(c.mode) == "OFF") {
      // An idle thermostat holds its minimum temperature.
      EXPECT_EQ(d().tempsel, parseNumber(tempmin));
    } else if (std::string(c.mode) == "MANUAL") {
      // Manual from the reading's whole degrees.
      ASSERT_TRUE(parseNumber(temperatura));
      EXPECT_EQ(d().tempsel, std::trunc(*parseNumber(temperatura)));
    }
  }
}

TEST_F(CommandsAgainstSim, PendingTargetIsClearedByTheReplyThatReportsIt) {
  // Outside the demo programme's values, so only the record can bring it.
  constexpr double kTarget = 25.5;
  ASSERT_NE(d().tempsel, kTarget);
  // As the thermostat screen leaves a press of its plus button in manual mode.
  d().nuevo_modo = "MANUAL";
  d().nuevo_tempsel = kTarget;
  d().cargando = 1;
  g().cambiando_temp = 1;
  t().app->device->pintar_temp_timer = t().trt.timers->every(100, [] {});

  poll();
  EXPECT_EQ(d().nuevo_tempsel, kTarget) << "confirmed before it was sent";
  EXPECT_EQ(g().cambiando_temp, 1);
  EXPECT_TRUE(t().app->device->pintar_temp_timer.active());

  commands().enviamos_tempsel_mqtt(kTarget);
  t().settle();
  EXPECT_TRUE(pollUntil([this] { return d().nuevo_tempsel == 0; }))
      << "reported target " << d().tempsel.value_or(-1) << ", mode " << d().modo.value_or("<absent>");
  EXPECT_EQ(d().tempsel, kTarget);
  EXPECT_EQ(d().modo, "MANUAL");
  EXPECT_EQ(g().cambiando_modo, 0);
  EXPECT_EQ(g().cambiando_temp, 0);
  EXPECT_EQ(d().cargando, 0);
  EXPECT_FALSE(t().app->device->pintar_temp_timer.active());
}

}  // namespace
}  // namespace zelvo::test
