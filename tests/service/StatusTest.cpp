/*
 * Runs the three status calls, for thermostat, blinds and meter, through the app with prepared
 * HTTP replies, and checks the request, the state taken and the notices, timers and screens that
 * follow. `ventana` names the current screen and matters twice: a call sends only from its own
 * screen, and a blinds or meter reply without data acts only if that screen is still current.
 * settle() lets the reply land before the state is read. A thermostat reply has a marker in front
 * and one extra character at the end; the other two start with data at once.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "service/ServiceFixture.h"

namespace zelvo::test {
namespace {

// The addresses are compared as whole strings, so the order of the parameters and the "?&" before
// the first one are part of what is checked.
const std::string kThermostat = "https://service.test/zelvo/php/datos_to_app_zelvohiste.php?&user=ana&newpass=pw";
const std::string kBlinds = "https://service.test/zelvo/php/datos_to_app_persi.php?&user=ana&newpass=pw";
const std::string kMeter = "https://service.test/zelvo/php/datos_to_app_medidor.php?&user=ana&newpass=pw";

struct StatusTest : ServiceTest {
  Status& status() { return *t.app->status; }
};

// The thermostat call needs both user and password. The blinds call needs only the user and sends
// an empty `newpass` when the password is absent. A screen that is absent or belongs to another
// call stops the request even with both values present.
TEST_F(StatusTest, EachCallSendsOnlyWhileItsScreenIsBuilt) {
  struct Case {
    std::string what;
    void (Status::*call)();
    Text user, pass, ventana;
    std::string expected;  // "" for no request
  } cases[] = {
      {"thermostat", &Status::datosestado, "ana", "pw", "principal", kThermostat},
      {"thermostat without password", &Status::datosestado, "ana", Text(), "principal", ""},
      {"thermostat without user", &Status::datosestado, Text(), "pw", "principal", ""},
      {"thermostat from settings", &Status::datosestado, "ana", "pw", "ajustes", ""},
      {"thermostat from programming", &Status::datosestado, "ana", "pw", "zelvo", ""},
      {"thermostat with no screen", &Status::datosestado, "ana", "pw", Text(), ""},
      {"blinds", &Status::datosestado_persi, "ana", "pw", "persi", kBlinds},
      {"blinds without password", &Status::datosestado_persi, "ana", Text(), "persi",
       "https://service.test/zelvo/php/datos_to_app_persi.php?&user=ana&newpass="},
      {"blinds without user", &Status::datosestado_persi, Text(), "pw", "persi", ""},
      {"blinds from thermostat", &Status::datosestado_persi, "ana", "pw", "principal", ""},
      {"meter", &Status::datosestado_medidor, "ana", "pw", "medidor", kMeter},
      {"meter without user", &Status::datosestado_medidor, Text(), "pw", "medidor", ""},
      {"meter from blinds", &Status::datosestado_medidor, "ana", "pw", "persi", ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Empties the request log, so sent() holds this case's request alone.
    t.http().clearRequests();
    d().user = c.user;
    d().pass = c.pass;
    g().ventana = c.ventana;
    (status().*c.call)();
    t.settle();  // the reply lands, so the next case's call is not held by this one
    if (c.expected.empty()) {
      EXPECT_TRUE(sent().empty());
    } else {
      EXPECT_EQ(sent(), std::vector<std::string>{c.expected});
    }
  }
}

// The space becomes %20, the í its two UTF-8 bytes %C3%AD, and the & becomes %26; a bare & would
// end the password and start a new parameter. The console line keeps the encoded user but shows
// *** for the password.
TEST_F(StatusTest, RequestValuesArePercentEncodedAndLoggedWithoutThePassword) {
  d().user = "ana maría";
  d().pass = "p&ss w";
  g().ventana = "principal";
  status().datosestado();
  EXPECT_EQ(sent(), std::vector<std::string>{"https://service.test/zelvo/php/datos_to_app_zelvohiste.php"
                                             "?&user=ana%20mar%C3%ADa&newpass=p%26ss%20w"});
  EXPECT_NE(t.console().find("datos_to_app_zelvohiste.php?&user=ana%20mar%C3%ADa&newpass=***"), std::string::npos);
  EXPECT_EQ(t.console().find("p%26ss"), std::string::npos);
}

// Exactly one last character is dropped, whatever it is. With "\n" at the end, all 46 commas
// survive and give two records. Without it the final comma goes, the last field is no longer
// closed, and 45 fields make only one whole record.
TEST_F(StatusTest, ThermostatReplyNeedsItsExtraLastCharacter) {
  g().ventana = "principal";
  const std::string two = fieldsText(thermostatRecord("Z1")) + fieldsText(thermostatRecord("Z2", "Cocina"));
  struct Case {
    std::string what, reply;
    int zonas;
    size_t fields;
  } cases[] = {
      {"with the extra character", "#" + two + "\n", 2, 46},
      {"without it the last field is lost", "#" + two, 1, 45},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the selection and the count, so each round selects the first record again and
    // rebuilds the id list.
    d().idzelvo.reset();
    d().num_zelvos_actual = 0;
    t.http().reply("datos_to_app_zelvohiste.php", c.reply, 1);
    status().datosestado();
    settle();
    EXPECT_EQ(g().zonas, c.zonas);
    EXPECT_EQ(g().result.size(), c.fields);
    EXPECT_EQ(d().idzelvo, "Z1");
    EXPECT_EQ(d().botonbloqueo, "SI");
    EXPECT_EQ(d().num_zelvos_actual, c.zonas);
    EXPECT_EQ(g().idzelvo_notificacion.at(0), "Z1");
  }
}

TEST_F(StatusTest, ThermostatOneRecordSelectsTheDevice) {
  g().ventana = "principal";
  // Raised beforehand, so the 0 at the end shows that a reply with data lowers it.
  d().fallo_user = 1;
  t.http().reply("datos_to_app_zelvohiste.php", "#" + fieldsText(thermostatRecord("Z1")) + "x");
  status().datosestado();
  settle();
  EXPECT_EQ(d().idzelvo, "Z1");
  EXPECT_EQ(d().zona, "Salon");
  EXPECT_EQ(d().tempsel, 21.5);
  EXPECT_EQ(g().zonas, 1);
  EXPECT_EQ(g().altura_centro, 275);
  EXPECT_EQ(d().fallo_user, 0);
}

// A reply counts as data only with its leading marker, so "ZELVO,Salon," is refused although it
// looks like fields. Such replies empty `result` but raise no flag and show no notice.
TEST_F(StatusTest, ThermostatRepliesWithoutDataEmptyResultOnly) {
  g().ventana = "principal";
  for (const char* reply : {"&", "%no hay", "error", "", "ZELVO,Salon,"}) {
    SCOPED_TRACE(reply);
    g().result = {"viejo"};
    d().idzelvo = "Z1";
    d().zona = "Salon";
    d().fallo_user = 0;
    const auto before = statusSnapshot(d());
    t.http().reply("datos_to_app_zelvohiste.php", reply, 1);
    status().datosestado();
    settle();
    EXPECT_TRUE(g().result.empty());
    EXPECT_EQ(statusSnapshot(d()), before);
    EXPECT_EQ(d().fallo_user, 0);
    EXPECT_FALSE(t.hasText("Sin Conexion a Internet"));
  }
}

TEST_F(StatusTest, ThermostatTransportErrorShowsNoConnection) {
  g().ventana = "principal";
  g().result = {"viejo"};
  // A failed transfer is handled differently from a reply without data: it shows the notice and
  // keeps the old `result`.
  t.http().fail("datos_to_app_zelvohiste.php");
  status().datosestado();
  settle();
  EXPECT_TRUE(t.hasText("Sin Conexion a Internet"));
  EXPECT_TRUE(t.hasText(" Ufff¡  Tenemos un problema, "));
  EXPECT_TRUE(t.hasText(" no disponemos de conexion  "));
  EXPECT_TRUE(t.hasText("Pulse para cerrar"));
  EXPECT_EQ(g().result, std::vector<std::string>{"viejo"});
}

TEST_F(StatusTest, ConfirmedTargetCancelsItsPulse) {
  g().ventana = "principal";
  d().nuevo_tempsel = 21.5;
  d().nuevo_modo = "MANUAL";
  d().cargando = 1;
  d().cargando_modo = 1;
  g().cambiando_temp = 1;
  // Arms both pulses, so each active() below shows whether the reply cancelled that one and left
  // the other alone.
  device().pintar_temp_timer = someTimer();
  device().pintar_modo_timer = someTimer();
  t.http().reply("datos_to_app_zelvohiste.php", "#" + fieldsText(thermostatRecord("Z1", "Salon", "21")) + "x", 1);
  status().datosestado();
  settle();
  // 21 is not 21.5: still pending, the target pulse goes on; the mode is confirmed.
  EXPECT_EQ(d().nuevo_tempsel, 21.5);
  EXPECT_TRUE(device().pintar_temp_timer.active());
  EXPECT_FALSE(device().pintar_modo_timer.active());
  EXPECT_EQ(d().cargando_modo, 0);

  // Nothing is reset between the two replies: the wanted 21.5 has to survive the first one to be
  // confirmed by the second.
  t.http().reply("datos_to_app_zelvohiste.php", "#" + fieldsText(thermostatRecord("Z1", "Salon", "21.5")) + "x", 1);
  status().datosestado();
  settle();
  EXPECT_EQ(d().nuevo_tempsel, 0);
  EXPECT_EQ(d().cargando, 0);
  EXPECT_EQ(g().cambiando_temp, 0);
  EXPECT_FALSE(device().pintar_temp_timer.active());
}

// The reported target equals the wanted one, but the device does not report OFF yet. An
// unconfirmed mode holds the target back too, so neither pulse may stop and 21.5 stays wanted.
TEST_F(StatusTest, PendingModeKeepsTheTargetPulse) {
  g().ventana = "principal";
  d().nuevo_tempsel = 21.5;
  d().nuevo_modo = "OFF";
  d().cargando = 1;
  d().cargando_modo = 1;
  device().pintar_temp_timer = someTimer();
  device().pintar_modo_timer = someTimer();
  t.http().reply("datos_to_app_zelvohiste.php", "#" + fieldsText(thermostatRecord("Z1", "Salon", "21.5")) + "x", 1);
  status().datosestado();
  settle();
  EXPECT_EQ(g().cambiando_modo, 1);
  EXPECT_EQ(d().nuevo_tempsel, 21.5);
  EXPECT_TRUE(device().pintar_temp_timer.active());
  EXPECT_TRUE(device().pintar_modo_timer.active());
  EXPECT_EQ(d().cargando_modo, 1);
}

// Starts each test on the blinds screen with both polling timers running, the state that a reply
// without data has to undo. replyNoData() prepares the reply, calls and settles in one step, so a
// test that changes screen between call and reply must do these steps itself.
struct BlindsNoDataTest : StatusTest {
  void SetUp() override {
    g().ventana = "persi";
    device().reloj_repeticion = someTimer();
    device().primera_vez_reloj_repeticion = someTimer();
  }
  void replyNoData(const std::string& body = "&") {
    t.http().reply("datos_to_app_persi.php", body, 1);
    status().datosestado_persi();
    settle();
  }
};

TEST_F(BlindsNoDataTest, AsksToAddADeviceAndStopsPolling) {
  for (const char* body : {"&", "%"}) {
    SCOPED_TRACE(body);
    d().fallo_user = 0;
    // The round before stopped both timers, so they are armed again; otherwise the second body
    // would pass without stopping anything.
    device().reloj_repeticion = someTimer();
    device().primera_vez_reloj_repeticion = someTimer();
    replyNoData(body);
    EXPECT_EQ(d().fallo_user, 1);
    EXPECT_TRUE(t.hasText("No hay Zelvo Asociado"));
    EXPECT_TRUE(t.hasText(" dispositivo Zelvo en"));
    EXPECT_TRUE(t.hasText("¡Por favor¡, Agrege alguno. "));
    EXPECT_TRUE(t.hasText(" SI"));
    EXPECT_EQ(d().aviso_mostrado, "NO");  // the question does not pause the screen
    EXPECT_FALSE(device().reloj_repeticion.active());
    EXPECT_FALSE(device().primera_vez_reloj_repeticion.active());
  }
}

TEST_F(BlindsNoDataTest, WithNoDeviceSelectedYesOpensTheLinkDeviceScreen) {
  replyNoData();
  // With no id selected, a timer waits for the answer to the question. After the tap on yes, the
  // old screen must be torn down before the link screen is built, and both must happen within the
  // 1000 ms advanced here.
  EXPECT_TRUE(device().esperando_respuesta_z.active());
  ASSERT_TRUE(t.tapText(" SI"));
  t.advance(1000);
  EXPECT_EQ(screens, (std::vector<std::string>{"principal.borrarescenaprincipal", "addzelvo.escenaprincipal"}));
  EXPECT_EQ(g().ventana, "addzelvo");
}

TEST_F(BlindsNoDataTest, WithNoDeviceSelectedNoChangesNothing) {
  replyNoData();
  ASSERT_TRUE(t.tapText(" NO"));
  // Waits three times as long as the yes answer is given, so a late screen change would show.
  t.advance(3000);
  EXPECT_TRUE(screens.empty());
  EXPECT_EQ(g().ventana, "persi");
}

// The question still appears, but with P1 selected no timer waits for the answer, so even a yes
// opens nothing.
TEST_F(BlindsNoDataTest, WithADeviceSelectedTheAnswerIsNotAwaited) {
  d().idzelvo = "P1";
  replyNoData();
  EXPECT_FALSE(device().esperando_respuesta_z.active());
  ASSERT_TRUE(t.tapText(" SI"));
  t.advance(3000);
  EXPECT_TRUE(screens.empty());
}

// The call leaves from the blinds screen and its reply lands after the move to `ajustes`. The
// order is the point of the test: the screen has to be checked again on arrival, or the question
// would cover a screen it has nothing to do with.
TEST_F(BlindsNoDataTest, ALateReplyToALeftScreenAsksNothing) {
  status().datosestado_persi();
  g().ventana = "ajustes";
  t.http().reply("datos_to_app_persi.php", "&");
  settle();
  EXPECT_FALSE(t.hasText("No hay Zelvo Asociado"));
  EXPECT_EQ(d().fallo_user, 0);
}

TEST_F(StatusTest, BlindsDataFromTheFirstCharacterAndTransportErrorChangesNothing) {
  g().ventana = "persi";
  d().fallo_user = 1;
  // There is no marker to strip, so P1 is read from the very first character. "resto" has no
  // closing comma and is ignored, which leaves 24 fields: two records of 12.
  t.http().reply("datos_to_app_persi.php", fieldsText(shortRecord("P1")) + fieldsText(shortRecord("P2")) + "resto", 1);
  status().datosestado_persi();
  settle();
  EXPECT_EQ(d().fallo_user, 0);
  EXPECT_EQ(d().idzelvo, "P1");
  EXPECT_EQ(g().zonas, 2);
  EXPECT_EQ(g().altura_centro, 220);
  EXPECT_EQ(g().result.size(), 24u);

  // Unlike the thermostat call, a failed blinds transfer shows no notice; the fields and `result`
  // stay as the last good reply left them.
  t.http().fail("datos_to_app_persi.php");
  const auto before = statusSnapshot(d());
  status().datosestado_persi();
  settle();
  EXPECT_EQ(statusSnapshot(d()), before);
  EXPECT_EQ(g().result.size(), 24u);
  EXPECT_FALSE(t.hasText("Sin Conexion a Internet"));
}

// A home without a meter gets no question. Polling stops, then the meter screen is torn down and
// the thermostat screen built, in that order.
TEST_F(StatusTest, MeterWithoutMeterOpensTheThermostatScreen) {
  g().ventana = "medidor";
  device().reloj_repeticion = someTimer();
  device().primera_vez_reloj_repeticion = someTimer();
  t.http().reply("datos_to_app_medidor.php", "%");
  status().datosestado_medidor();
  settle();
  EXPECT_FALSE(device().reloj_repeticion.active());
  EXPECT_FALSE(device().primera_vez_reloj_repeticion.active());
  EXPECT_EQ(screens, (std::vector<std::string>{"principal.borrarescenaprincipal", "principal.escenaprincipal"}));
  EXPECT_EQ(g().ventana, "principal");
}

// The user moves to `usuarios` before the reply lands. Acting on it then would replace the screen
// just opened with the thermostat one.
TEST_F(StatusTest, MeterLateNoDataReplyBuildsNoScreen) {
  g().ventana = "medidor";
  status().datosestado_medidor();
  g().ventana = "usuarios";
  t.http().reply("datos_to_app_medidor.php", "&");
  settle();
  EXPECT_TRUE(screens.empty());
  EXPECT_EQ(g().ventana, "usuarios");
}

TEST_F(StatusTest, MeterDataIsTakenAndWrittenToTheConsole) {
  g().ventana = "medidor";
  t.http().reply("datos_to_app_medidor.php", fieldsText(shortRecord("M1", "General", "CONSU", "300")) +
                                                 fieldsText(shortRecord("M2", "Taller", "CONSU", "150")));
  status().datosestado_medidor();
  settle();
  EXPECT_EQ(d().idzelvo, "M1");
  EXPECT_EQ(d().tempsel, 300);
  EXPECT_EQ(g().altura_centro, 190);
  // "Taller" belongs to the second record, which is not selected, so the console shows more than
  // the record taken into `Datos`.
  EXPECT_NE(t.console().find("Taller"), std::string::npos);
  EXPECT_NE(t.console().find("General"), std::string::npos);
  EXPECT_TRUE(screens.empty());
}

TEST_F(StatusTest, HugeAndCommaRepliesOfEveryCallLeaveDatos) {
  const std::string commas(1 << 20, ',');
  const std::string junk = std::string(1 << 20, 'x');
  struct Case {
    std::string ventana;
    void (Status::*call)();
    std::string pattern;
  } calls[] = {{"principal", &Status::datosestado, "zelvohiste"},
               {"persi", &Status::datosestado_persi, "_persi"},
               {"medidor", &Status::datosestado_medidor, "_medidor"}};
  for (auto& c : calls) {
    for (const std::string* body : {&commas, &junk}) {
      SCOPED_TRACE(c.ventana);
      g().ventana = c.ventana;
      // With no id selected the first record would be taken, the case in which junk could most
      // easily get in.
      d().idzelvo.reset();
      d().zona = "antes";
      const auto before = statusSnapshot(d());
      // The thermostat body gets its marker and extra last character; without the marker it would
      // be refused early and the junk would never be split into fields.
      t.http().reply(c.pattern, c.ventana == "principal" ? "#" + *body + "x" : *body, 1);
      (status().*c.call)();
      settle();
      EXPECT_EQ(statusSnapshot(d()), before);
    }
  }
}

}  // namespace
}  // namespace zelvo::test
