/*
 * Checks the orders that Commands publishes for a thermostat: the address and record sent, the
 * line logged and the notice shown. The fixture fills the device data from which the records are
 * built; a test then calls an order and reads the outcome back from the recorded requests, the
 * console or the screen. Replies are scripted before the call that needs them. An order whose
 * reply is still awaited can hold back the next one of its kind, so a test that repeats orders and
 * checks their requests lets them settle in between.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "service/PercentEncode.h"
#include "service/ServiceFixture.h"

namespace zelvo::test {
namespace {

// The topic is the device id followed by /estado, its slash encoded as %2F. The encoded record is
// appended after men=.
const std::string kPublish =
    "https://service.test/zelvo/php/publiestado_up.php/?user=ana&pass=pw&topic=Z1%2Festado&men=";

// The device data behind the expected records. The settings record shows where it lands: 0.5 is
// histe, 7 tempmin, the first 1 diferencial, then 1,2,3,4 the colours, 2 fondo and C calref.
struct CommandsTest : ServiceTest {
  void SetUp() override {
    d().idzelvo = "Z1";
    // Has a fraction on purpose: the manual order is expected to carry 19, cut down and not
    // rounded to 20.
    d().temperatura = "19.8";
    d().tempmin = "7";
    d().modo = "MANUAL";
    d().histe = "0.5";
    d().diferencial = "1";
    d().color1 = "1";
    d().color2 = "2";
    d().color3 = "3";
    d().color4 = "4";
    d().fondo = "2";
    d().calref = "C";
  }
  Commands& commands() { return *t.app->commands; }
};

TEST_F(CommandsTest, EveryOrderLeavesByteExact) {
  struct Case {
    std::string what;
    std::function<void(CommandsTest&)> run;
    std::string record;  // as sent, before encoding
  };
  // A record is positional, so its empty fields and closing commas matter as much as its values.
  // The targets pin the number format: 21.456 is rounded to 21.46, 21.5 gets no second decimal and
  // 22 gets no point.
  std::vector<Case> cases = {
      {"heat beat", [](CommandsTest& f) { f.commands().enviamos_heat_beat(); }, ",,"},
      {"manual", [](CommandsTest& f) { f.commands().enviamos_modo_mqtt("MANUAL"); }, ",SI,19"},
      {"automatic", [](CommandsTest& f) { f.commands().enviamos_modo_mqtt("ZELVO"); }, ",NO,"},
      {"off", [](CommandsTest& f) { f.commands().enviamos_modo_mqtt("OFF"); }, ",OF,7"},
      {"target 21.456", [](CommandsTest& f) { f.commands().enviamos_tempsel_mqtt(21.456); }, ",SI,21.46"},
      {"target 21.5", [](CommandsTest& f) { f.commands().enviamos_tempsel_mqtt(21.5); }, ",SI,21.5"},
      {"target 22", [](CommandsTest& f) { f.commands().enviamos_tempsel_mqtt(22); }, ",SI,22"},
      {"night mode",
       [](CommandsTest& f) {
         // The order takes the state from the device data, not from an argument, so the field is
         // set before the call. It arrives as the sixth field of the record.
         f.d().atenuar = "SI";
         f.commands().enviarmodoatenuacion();
       },
       ",,,,,SI,,"},
      {"lock",
       [](CommandsTest& f) {
         f.d().botonbloqueo = "NO";
         f.commands().enviarmodobloqueo();
       },
       ",,,,,,,,,,,,,,NO"},
      {"activation", [](CommandsTest& f) { f.commands().activa_dispositivo("Sala ñ"); }, "A,Sala ñ,,,,,,"},
      {"settings", [](CommandsTest& f) { f.commands().enviamosdatoshistemqtt(); }, ",SI,,0.5,7,,,1,1,2,3,4,2,C,,"},
      {"settings, unknown mode",
       [](CommandsTest& f) {
         // An unknown mode leaves the mode field empty but the other settings still go out, unlike
         // enviamos_modo_mqtt, which sends nothing for such a mode.
         f.d().modo = "SEMI";
         f.commands().enviamosdatoshistemqtt();
       },
       ",,,0.5,7,,,1,1,2,3,4,2,C,,"},
      {"calibration", [](CommandsTest& f) { f.commands().enviamos_calibracion("cini"); }, "cini"},
      {"programme follow-up", [](CommandsTest& f) { f.commands().sendProgrammeFollowUp(); }, ",NO,,,,,,"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Restores modo after a case has changed it. atenuar and botonbloqueo are not among the fields
    // it sets.
    SetUp();
    t.http().clearRequests();
    c.run(*this);
    // Compares the whole list, so an extra request fails the case as much as a wrong one.
    EXPECT_EQ(sent(), std::vector<std::string>{kPublish + percentEncode(c.record)});
    settle();  // a write of the same kind waits for the last one's reply
  }
  // One spelled out, so the encoding itself is pinned down too.
  t.http().clearRequests();
  // The expected text is written out by hand because the loop encodes its expectation with
  // percentEncode, and a mistake in that function could pass there unseen.
  commands().enviamos_tempsel_mqtt(21.5);
  EXPECT_EQ(sent(), std::vector<std::string>{"https://service.test/zelvo/php/publiestado_up.php/"
                                             "?user=ana&pass=pw&topic=Z1%2Festado&men=%2CSI%2C21.5"});
}

TEST_F(CommandsTest, NothingIsSentWithoutADeviceForTheWakeUpOrForAnUnknownMode) {
  commands().enviamos_modo_mqtt("SEMI");
  commands().enviamos_modo_mqtt("");
  // Removed last: with no device selected from the start, the two mode orders could have stayed
  // silent for that reason instead of for their mode.
  d().idzelvo.reset();
  commands().enviamos_heat_beat();
  EXPECT_TRUE(sent().empty());
}

TEST_F(CommandsTest, RequestIsLoggedAtLevelFourWithoutThePassword) {
  d().pass = "Marker-Secret";
  commands().enviamos_heat_beat();
  EXPECT_NE(t.console().find("publiestado_up.php/?user=ana&pass=***&topic=Z1%2Festado&men=%2C%2C"), std::string::npos);
  EXPECT_EQ(t.console().find("Marker"), std::string::npos);
  // A minimum of 4 already silences a level-four line, so the threshold itself is not printed. The
  // old lines are cleared so that the empty console speaks for the second call alone.
  g().nivel_min_impresion_consola = 4;
  t.trt.console.lines.clear();
  commands().enviamos_heat_beat();
  EXPECT_EQ(t.console(), "");
}

// The night mode and lock notices come right after sending: the reply is not awaited.
TEST_F(CommandsTest, NightModeAndLockNoticesWithoutWaitingForTheReply) {
  struct Case {
    Text Datos::*field;
    std::string value;
    void (Commands::*call)();
    std::string title, line;
  } cases[] = {
      {&Datos::atenuar, "SI", &Commands::enviarmodoatenuacion, "Cambio a Modo Noche", " La pantalla no se encendera "},
      {&Datos::atenuar, "NO", &Commands::enviarmodoatenuacion, "Cambio Modo Noche", " cambios de luz y emitara "},
      {&Datos::botonbloqueo, "SI", &Commands::enviarmodobloqueo, "Bloqueo de Botones",
       " Termostato pueda ser manipulado  "},
      {&Datos::botonbloqueo, "NO", &Commands::enviarmodobloqueo, "Desbloqueo Botones",
       " botones del Termostato pudiendo  "},
  };
  // No reply ever arrives, so a notice seen below cannot come from one. Both calls are also made
  // twice, SI and then NO, and the second must show its notice while the first is still
  // unanswered.
  t.http().hang("publiestado_up.php");
  for (auto& c : cases) {
    SCOPED_TRACE(c.title);
    d().*c.field = c.value;
    (commands().*c.call)();
    EXPECT_TRUE(t.hasText(c.title));
    EXPECT_TRUE(t.hasText(c.line));
  }
}

// Success is a reply that starts with #, with or without more text. A refused or failed activation
// stays silent, while refused or failed settings are told with the same notice.
TEST_F(CommandsTest, RepliesOfActivationAndSettings) {
  struct Case {
    std::string what;
    void (*call)(Commands&);
    std::string reply;
    bool fail;
    std::string shown;  // "" for no notice
  } cases[] = {
      {"activation ok", [](Commands& c) { c.activa_dispositivo("Sala"); }, "#", false, "Activacion Automatica"},
      {"activation refused", [](Commands& c) { c.activa_dispositivo("Sala"); }, "&", false, ""},
      {"activation failed", [](Commands& c) { c.activa_dispositivo("Sala"); }, "", true, ""},
      {"settings ok", [](Commands& c) { c.enviamosdatoshistemqtt(); }, "#ok", false, "Datos Enviados"},
      {"settings refused", [](Commands& c) { c.enviamosdatoshistemqtt(); }, "error", false, "Fallo en el Envio "},
      {"settings failed", [](Commands& c) { c.enviamosdatoshistemqtt(); }, "", true, "Fallo en el Envio "},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A notice left from the case before would be taken for this one's.
    t.app->notices->dismiss();
    if (c.fail) {
      // Both rules are good for one request, so that none is left over for the next case.
      t.http().fail("publiestado_up.php", 1);
    } else {
      t.http().reply("publiestado_up.php", c.reply, 1);
    }
    c.call(commands());
    settle();
    // Looks for all three titles in each case: the expected one must be there and the others must
    // not. With an empty title none may show.
    for (const char* title : {"Activacion Automatica", "Datos Enviados", "Fallo en el Envio "})
      EXPECT_EQ(t.hasText(title), c.shown == title) << title;
  }
  // The loop checked titles; these two calls check the text beneath them.
  t.app->notices->dismiss();
  t.http().reply("publiestado_up.php", "#", 1);
  commands().activa_dispositivo("Sala");
  settle();
  EXPECT_TRUE(t.hasText(" Hemos iniciado la activacion "));
  t.http().reply("publiestado_up.php", "#", 1);
  commands().enviamosdatoshistemqtt();
  settle();
  EXPECT_TRUE(t.hasText("Los datos se han enviado "));
}

TEST_F(CommandsTest, RepliesOfOtherOrdersShowNothing) {
  t.http().reply("publiestado_up.php", "#");
  commands().enviamos_heat_beat();
  commands().enviamos_modo_mqtt("ZELVO");
  commands().enviamos_tempsel_mqtt(20);
  commands().enviamos_calibracion("cfin");
  commands().sendProgrammeFollowUp();
  settle();
  // The five orders were made back to back without settling, so five requests show that different
  // kinds do not hold each other back.
  EXPECT_EQ(sent().size(), 5u);
  EXPECT_EQ(d().aviso_mostrado, "NO");
}

}  // namespace
}  // namespace zelvo::test
