// Publish-state records against zelvo-sim: what the device reports at the next
// status polls, and the pending target that the confirming reply clears.
#include <cmath>

#include <gtest/gtest.h>

#include "core/Format.h"
#include "core/Notices.h"
#include "integration/SimAppTest.h"
#include "screens/device/DeviceScreenState.h"
#include "service/Commands.h"
#include "service/Status.h"

namespace zelvo::test {
namespace {

// Each test starts from a thermostat already polled once, so d() holds values the simulator
// reported and not defaults.
struct CommandsAgainstSim : SimAppTest {
  void SetUp() override {
    SimAppTest::SetUp();
    // A fatal failure in the base only leaves the base's own SetUp, so without this check the
    // polling would go on with a setup that failed.
    if (HasFatalFailure()) return;
    // The thermostat screen is the one built, its first thermostat selected.
    g().ventana = "principal";
    poll();
    ASSERT_EQ(d().idzelvo, idOf("ZELVO"));
  }
  // Asks for the status and lets the reply be handled, so d() can be read straight afterwards.
  void poll() {
    t().app->status->datosestado();
    t().settle();
  }
  // Hides the base's version and fixes the poll to the thermostat's status. The test of the blinds
  // has to name the base's version to poll with another request.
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

TEST_F(CommandsAgainstSim, ModeRecordsChangeTheReportedModeAndConfirmThePendingMode) {
  DeviceScreenState& screen = *t().app->device;
  // The order matters: each mode must differ from the one before, and the device must not start in
  // OFF, or the check below would stop the test.
  for (const std::string mode : {"OFF", "MANUAL", "ZELVO"}) {
    SCOPED_TRACE(mode);
    ASSERT_NE(d().modo, mode);
    // Both are copied before the mode changes, because the polls that follow overwrite them.
    const Text temperatura = d().temperatura;
    const Text tempmin = d().tempmin;
    // As a mode button leaves things.
    d().nuevo_modo = mode;
    d().cargando_modo = 1;
    // The timer has no work to do; it only has to be running, so that its stop can be seen.
    screen.pintar_modo_timer = t().trt.timers->every(100, [] {});
    // The device still reports the old mode here. The poll compares it with the pending one, finds
    // them different and sets cambiando_modo, which this test never sets itself.
    poll();
    EXPECT_EQ(g().cambiando_modo, 1) << "confirmed before it was sent";
    EXPECT_TRUE(screen.pintar_modo_timer.active());

    commands().enviamos_modo_mqtt(mode);
    t().settle();
    ASSERT_TRUE(pollUntil([&] { return d().modo == mode; })) << "reported mode " << d().modo.value_or("<absent>");
    EXPECT_EQ(g().cambiando_modo, 0);
    EXPECT_EQ(d().cargando_modo, 0);
    EXPECT_FALSE(screen.pintar_modo_timer.active());
    if (mode == "OFF") {
      // An idle thermostat holds its minimum temperature.
      EXPECT_EQ(d().tempsel, parseNumber(tempmin));
    } else if (mode == "MANUAL") {
      // Manual from the reading's whole degrees.
      ASSERT_TRUE(parseNumber(temperatura));
      // Fractions are dropped, not rounded: a reading of 21.7 gives a target of 21.
      EXPECT_EQ(d().tempsel, std::trunc(*parseNumber(temperatura)));
    }
  }
}

TEST_F(CommandsAgainstSim, PendingTargetIsClearedByTheReplyThatReportsIt) {
  // Outside the demo programme's values, so only the record can bring it.
  constexpr double kTarget = 25.5;
  // If the device already reported this target, the first poll would confirm it before anything
  // was sent.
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
  // Zero means that no target is pending. The reply resets it together with the flags and the
  // timer checked below.
  EXPECT_TRUE(pollUntil([this] { return d().nuevo_tempsel == 0; }))
      << "reported target " << d().tempsel.value_or(-1) << ", mode " << d().modo.value_or("<absent>");
  EXPECT_EQ(d().tempsel, kTarget);
  EXPECT_EQ(d().modo, "MANUAL");
  EXPECT_EQ(g().cambiando_modo, 0);
  EXPECT_EQ(g().cambiando_temp, 0);
  EXPECT_EQ(d().cargando, 0);
  EXPECT_FALSE(t().app->device->pintar_temp_timer.active());
}

TEST_F(CommandsAgainstSim, SettingsRecordIsReportedBackOrRefusedWhole) {
  const Text modo = d().modo;
  d().histe = "1.5";
  d().tempmin = "9";
  d().diferencial = "-0.5";
  d().color1 = "5";
  d().color4 = "10";
  d().fondo = "3";
  d().calref = "R";
  commands().enviamosdatoshistemqtt();
  t().settle();
  EXPECT_TRUE(t().hasText("Datos Enviados")) << t().allText();
  // Copies the whole record before the fields are blanked; color2 and color3 went out as the
  // device had last reported them.
  const Datos sent = d();
  const std::vector<std::pair<const char*, Text Datos::*>> fields = {
      {"histe", &Datos::histe},   {"tempmin", &Datos::tempmin}, {"diferencial", &Datos::diferencial},
      {"color1", &Datos::color1}, {"color2", &Datos::color2},   {"color3", &Datos::color3},
      {"color4", &Datos::color4}, {"fondo", &Datos::fondo},     {"calref", &Datos::calref}};
  // Blanked so that a value found later must come from a reply and not from what this test wrote.
  for (auto [name, field] : fields) d().*field = Text();
  ASSERT_TRUE(pollUntil([this] { return d().calref == "R"; }));
  for (auto [name, field] : fields) EXPECT_EQ(d().*field, sent.*field) << name;
  // Sending settings must not switch the mode as a side effect.
  EXPECT_EQ(d().modo, modo);

  // A hysteresis the thermostat does not take: nothing of the record is.
  d().histe = "9";
  // A background that is acceptable by itself, sent with the refused hysteresis: if it came back
  // as 1, the record would have been taken in part.
  d().fondo = "1";
  commands().enviamosdatoshistemqtt();
  t().settle();
  EXPECT_TRUE(t().hasText("Fallo en el Envio")) << t().allText();
  // Overwrites the local 9 and 1 with what the device still holds.
  poll();
  EXPECT_EQ(d().histe, "1.5");
  EXPECT_EQ(d().fondo, "3");
}

// Each row names the field to set and the method that sends it, through pointers to members. The
// rows run in order: switching off is a change only because the row before switched on.
TEST_F(CommandsAgainstSim, NightModeAndButtonLockAreReportedBack) {
  struct Case {
    const char* what;
    Text Datos::*field;
    void (Commands::*send)();
    const char* value;
    const char* notice;
  } cases[] = {
      {"night mode on", &Datos::atenuar, &Commands::enviarmodoatenuacion, "SI", "Cambio a Modo Noche"},
      {"night mode off", &Datos::atenuar, &Commands::enviarmodoatenuacion, "NO", "Cambio Modo Noche"},
      {"buttons locked", &Datos::botonbloqueo, &Commands::enviarmodobloqueo, "SI", "Bloqueo de Botones"},
      {"buttons unlocked", &Datos::botonbloqueo, &Commands::enviarmodobloqueo, "NO", "Desbloqueo Botones"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(d().*c.field, c.value);
    d().*c.field = c.value;
    (commands().*c.send)();
    // Looked for before settling, so the notice has to be up as soon as the send returns.
    EXPECT_TRUE(t().hasText(c.notice)) << t().allText();
    t().settle();
    d().*c.field = Text();
    EXPECT_TRUE(pollUntil([&] { return d().*c.field == c.value; })) << (d().*c.field).value_or("<absent>");
  }
}

TEST_F(CommandsAgainstSim, CalibrationWordsMoveTheBlindsTarget) {
  g().ventana = "persi";
  // Forgets the thermostat's id; otherwise the wait would end at once on the old value.
  d().idzelvo.reset();
  SimAppTest::pollUntil([this] { t().app->status->datosestado_persi(); }, [this] { return d().idzelvo.has_value(); });
  ASSERT_EQ(d().idzelvo, idOf("PERSI"));
  struct Case {
    const char* word;
    double target;
  } cases[] = {{"cini", 100}, {"cbaj", 0}, {"csub", 100}};
  // The targets go 100, 0, 100, so the second and third words each have to move the blind from
  // where the word before left it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    commands().enviamos_calibracion(c.word);
    t().settle();
    EXPECT_TRUE(SimAppTest::pollUntil([this] { t().app->status->datosestado_persi(); },
                                      [&] { return d().tempsel == c.target; }))
        << "reported target " << d().tempsel.value_or(-1);
  }
  commands().enviamos_calibracion("cfin");
  t().settle();
}

TEST_F(CommandsAgainstSim, ActivationIsAnnouncedOnlyWhenTheServiceTakesIt) {
  commands().activa_dispositivo("Garaje");
  t().settle();
  EXPECT_TRUE(t().hasText("Activacion Automatica")) << t().allText();

  // Without a selected device the topic names none, and the service refuses it.
  t().app->notices->dismiss();
  d().idzelvo.reset();
  commands().activa_dispositivo("Garaje");
  t().settle();
  // The first notice was dismissed above, so this text could only come from the second call.
  EXPECT_FALSE(t().hasText("Activacion Automatica")) << t().allText();
}

}  // namespace
}  // namespace zelvo::test
