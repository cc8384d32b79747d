// The thermostat screen against scripted status replies: selection, the number
// forms, step and mode presses with their records and pending states, the stop
// after 16 ticks without data, and the tear-down.
#include <gtest/gtest.h>

#include "core/Notices.h"
#include "core/Palette.h"
#include "screens/device/DeviceScreenFixture.h"
#include "screens/provisioning/LinkDeviceScreen.h"
#include "service/Registration.h"

namespace zelvo::test {
namespace {

using ThermostatTest = DeviceScreenTest;

// Only the target and the mode can be set here; the rest stays at the ThermostatRow defaults.
// Tests that look for "T1", "Salon", "Encendido" or "Consumo: 850W/h" therefore depend on those
// defaults.
ThermostatRow livingRoom(const std::string& tempsel = "22", const std::string& modo = "MANUAL") {
  ThermostatRow r;
  r.tempsel = tempsel;
  r.modo = modo;
  return r;
}

// The second device, placed after livingRoom() in the replies so that it is listed but not
// selected. Its id, zone and readings differ from the defaults, which keeps its texts apart from
// those of the selected device.
ThermostatRow bedroom() {
  ThermostatRow r;
  r.id = "T2";
  r.zona = "Dormitorio";
  r.temperatura = "19";
  r.tempsel = "18";
  r.encendido = "0";
  r.tendencia = "B";
  r.modo = "ZELVO";
  return r;
}

TEST_F(ThermostatTest, FirstReplySelectsTheFirstDeviceAndLaterRepliesRefreshIt) {
  thermostatsReplyWith({livingRoom(), bedroom()});
  openThermostat();
  EXPECT_EQ(d().idzelvo, "T1");
  EXPECT_EQ(d().zona, "Salon");
  EXPECT_EQ(g().zonas, 2);
  EXPECT_EQ(textsEqual("Salon").size(), 2u) << "the name and its row";
  EXPECT_TRUE(shows("Dormitorio"));
  EXPECT_TRUE(shows("Encendido"));
  EXPECT_TRUE(shows("Consumo: 850W/h"));
  EXPECT_FALSE(dev().primera_vez_reloj_repeticion.active()) << "first data stops the first-load timer";
  EXPECT_TRUE(dev().reloj_repeticion.active());

  ThermostatRow later = livingRoom("23");
  later.temperatura = "20.1";
  thermostatsReplyWith({later, bedroom()});
  // Two steady periods are needed: the reply to one tick arrives after that tick has drawn, so the
  // new values show on the tick after it.
  t.advance(6500 * 2);
  EXPECT_EQ(d().idzelvo, "T1");
  // A temperature is drawn as two texts, whole part and decimals, so 20.1 is looked for as "20"
  // and ".10".
  EXPECT_TRUE(shows("20") && shows(".10"));
  EXPECT_TRUE(shows("23"));
}

TEST_F(ThermostatTest, ShowsTheScreenElementsAndTheConnectionLine) {
  thermostatsReplyWith({livingRoom()});
  openThermostat();
  for (const char* text : {"Manual", "Automatico", "OFF", "Temp. Ambiente", "Temp. Objetivo", "−0.1", "−0.5", "+0.5",
                           "+0.1", "Termostato Conectado a Internet ", " Ult. Act.: 09:58:00"})
    EXPECT_TRUE(shows(text)) << text;
  EXPECT_EQ(imageCount("images/tendencia_subir.png"), 1u);
  EXPECT_EQ(imageCount("images/titulo_central_zonas.png"), 0u) << "one thermostat: no list";

  // One reply changes the last-data date, the trend and the on/off state together. The checks want
  // the old texts and icon gone as well as the new ones present, so a redraw that only added
  // objects would fail.
  ThermostatRow stale = livingRoom();
  stale.lastDataDate = "202612230959";
  stale.tendencia = "B";
  stale.encendido = "0";
  thermostatsReplyWith({stale});
  t.advance(6500 * 2);
  EXPECT_TRUE(shows("Termostato Desconectado de Internet "));
  EXPECT_FALSE(shows("Termostato Conectado a Internet "));
  EXPECT_TRUE(shows("Apagado"));
  EXPECT_FALSE(shows("Consumo: 850W/h")) << "consumption only under Encendido";
  EXPECT_EQ(imageCount("images/tendencia_bajar.png"), 1u);
  EXPECT_EQ(imageCount("images/tendencia_subir.png"), 0u);
}

// The value is rounded to two decimals first and split afterwards: 21.996 becomes 22.00 and shows
// "22" alone, 20.05 keeps its leading zero as ".05", and 21.5 is padded to ".50".
TEST_F(ThermostatTest, TemperaturesInTheirThreeTextForm) {
  struct Case {
    const char* reported;
    const char* whole;
    const char* decimals;  // "" when none is drawn
  } cases[] = {{"21.5", "21", ".50"}, {"21.996", "22", ""}, {"20.05", "20", ".05"}, {"22.0", "22", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reported);
    // 18.25 shares neither its whole part nor its decimals with any room value in the table, so
    // finding "18" and ".25" can only mean the target.
    ThermostatRow r = livingRoom("18.25");
    r.temperatura = c.reported;
    thermostatsReplyWith({r});
    thermostatScreen().escenaprincipal();
    // 600 ms covers two first-load ticks of 275 ms: one to ask and one to draw the reply.
    t.advance(600);
    EXPECT_TRUE(shows(c.whole));
    EXPECT_GE(textsEqual("º").size(), 2u) << "room and target";
    if (*c.decimals) {
      EXPECT_TRUE(shows(c.decimals));
    }
    EXPECT_TRUE(shows("18") && shows(".25")) << "the target in the same form";
    thermostatScreen().borrarescenaprincipal();
  }
}

// A reading of 0 counts as no reading: the label stays, but the number, its degree sign and the
// trend icon are left out. The one "º" still drawn belongs to the target.
TEST_F(ThermostatTest, RoomTemperatureOfZeroOrBelowIsNotShown) {
  ThermostatRow r = livingRoom("19");
  r.temperatura = "0";
  thermostatsReplyWith({r});
  openThermostat();
  EXPECT_TRUE(shows("Temp. Ambiente"));
  EXPECT_EQ(textsEqual("º").size(), 1u) << "only the target";
  EXPECT_EQ(imageCount("images/tendencia_subir.png"), 0u);
}

// 49.8 plus 0.5 would be 50.3, and the target is held at 50. The waits of 990 ms and then 20 ms
// bracket the one-second delay between the press and its record.
TEST_F(ThermostatTest, StepAtTheTopOfTheRangeSendsOneRecordASecondLater) {
  thermostatsReplyWith({livingRoom("49.8")});
  openThermostat();
  ASSERT_TRUE(touchText("+0.5"));
  EXPECT_DOUBLE_EQ(d().nuevo_tempsel, 50);
  EXPECT_EQ(g().cambiando_temp, 1);
  auto target = drawCommandOf("50");
  ASSERT_TRUE(target);
  EXPECT_EQ(target->fill, palette::kPending) << "greyed while pending";
  t.advance(990);
  EXPECT_EQ(sentRecords(), (std::vector<std::string>{",,"})) << "only the wake-up so far";
  t.advance(20);
  EXPECT_EQ(sentRecords(), (std::vector<std::string>{",,", ",SI,50"}));

  // Plus 0.1 at 50 stays 50 and is still sent.
  t.advance(200);
  ASSERT_TRUE(touchText("+0.1"));
  t.advance(1100);
  EXPECT_EQ(sentRecords(), (std::vector<std::string>{",,", ",SI,50", ",SI,50"}));
}

TEST_F(ThermostatTest, ATargetGoesOnlyToTheDeviceWhoseValueWasChanged) {
  thermostatsReplyWith({livingRoom("22"), bedroom()});
  openThermostat();
  // Drops the wake-up and the opening polls, so the checks below see only what the press and the
  // tap cause.
  t.http().clearRequests();
  ASSERT_TRUE(touchText("+0.5"));
  // A touch on the other row within the second: the list takes no touch meanwhile.
  auto row = textsEqual("Dormitorio");
  ASSERT_FALSE(row.empty());
  t.tap(row.back().x + 5, row.back().y + 5);
  EXPECT_EQ(d().idzelvo, "T1");
  t.advance(1100);
  // The record is matched in its URL-encoded form: topic "T1/estado" and message ",SI,22.5".
  EXPECT_EQ(t.requests("topic=T1%2Festado&men=%2CSI%2C22.5").size(), 1u);
  EXPECT_TRUE(t.requests("topic=T2").empty()) << ::testing::PrintToString(t.requests(kPublish));
  // Once confirmed, the list takes touches again (from the next full redraw).
  thermostatsReplyWith({livingRoom("22.5"), bedroom()});
  // Two steady periods and a margin: the confirming reply ends the pending change, and the next
  // tick redraws the list so that it takes touches again.
  t.advance(13100);
  ASSERT_EQ(g().cambiando_temp, 0);
  row = textsEqual("Dormitorio");
  ASSERT_FALSE(row.empty());
  t.tap(row.back().x + 5, row.back().y + 5);
  EXPECT_EQ(d().idzelvo, "T2");
}

// Each press restarts the one-second wait and builds on the pending value, not the reported one:
// 21 + 0.5 + 0.5 - 0.1 = 21.9. The last press comes about 200 ms after the first, so a wait
// counted from the first press would already have sent its record at the 990 ms check.
TEST_F(ThermostatTest, PressesWithinASecondFoldIntoOneRecord) {
  thermostatsReplyWith({livingRoom("21")});
  openThermostat();
  ASSERT_TRUE(touchText("+0.5"));
  t.advance(100);
  ASSERT_TRUE(touchText("+0.5"));
  t.advance(100);
  ASSERT_TRUE(touchText("−0.1"));
  EXPECT_DOUBLE_EQ(d().nuevo_tempsel, 21.9);
  t.advance(990);
  EXPECT_EQ(sentRecords().size(), 1u);
  t.advance(20);
  EXPECT_EQ(sentRecords(), (std::vector<std::string>{",,", ",SI,21.9"}));
  t.advance(3000);
  EXPECT_EQ(sentRecords().size(), 2u);
}

TEST_F(ThermostatTest, APressHeldAcrossAPollTickStillCounts) {
  ThermostatRow r = livingRoom("21");
  // 20.4 draws its decimals as ".40", so a ".50" on the screen can only come from the pending
  // target of 21.5.
  r.temperatura = "20.4";
  thermostatsReplyWith({r});
  openThermostat();
  // Moves the clock to 6450 ms, 50 ms before the steady tick, so that the 120 ms hold below spans
  // it.
  t.advance(6500 - 50 - t.trt.clock.now());
  const auto plus = textsEqual("+0.5");
  ASSERT_EQ(plus.size(), 1u);
  const float x = plus[0].x + plus[0].w / 2, y = plus[0].y + plus[0].h / 2;
  t.press(x, y);
  t.advance(120);  // the steady tick comes while the finger is down
  EXPECT_EQ(sentCount(kThermostatStatus), 3u) << "the tick still asks";
  // The button pressed before the tick has to take this release after it; a tick that rebuilt the
  // buttons under the finger would lose the step.
  t.release(x, y);
  EXPECT_DOUBLE_EQ(d().nuevo_tempsel, 21.5);
  // 23 is neither the old target nor the pending 21.5, so it confirms nothing and must not replace
  // the pending value on the screen.
  r.tempsel = "23";
  thermostatsReplyWith({r});
  t.advance(6500 * 2);
  ASSERT_TRUE(drawCommandOf(".50"));
  EXPECT_EQ(drawCommandOf(".50")->fill, palette::kPending) << "the pending target, greyed";
}

// With 20 ms between them the second press is ignored, giving 21.5 and not 22. Tests that need
// both presses to count leave 100 ms or more.
TEST_F(ThermostatTest, PressesCloserThanTheDebounceCountOnce) {
  thermostatsReplyWith({livingRoom("21")});
  openThermostat();
  ASSERT_TRUE(touchText("+0.5"));
  t.advance(20);
  ASSERT_TRUE(touchText("+0.5"));
  EXPECT_DOUBLE_EQ(d().nuevo_tempsel, 21.5);
}

TEST_F(ThermostatTest, PendingTargetEndsOnTheConfirmingReplyOnly) {
  ThermostatRow r = livingRoom("22");
  r.temperatura = "20.4";
  thermostatsReplyWith({r});
  openThermostat();
  ASSERT_TRUE(touchText("+0.5"));
  t.advance(1100);
  EXPECT_TRUE(dev().pintar_temp_timer.active());

  // The device still reports its old target: the change stays pending and pulses.
  t.advance(6500);
  EXPECT_EQ(g().cambiando_temp, 1);
  EXPECT_DOUBLE_EQ(d().nuevo_tempsel, 22.5);
  ASSERT_TRUE(drawCommandOf(".50"));
  EXPECT_EQ(drawCommandOf(".50")->fill, palette::kPending);
  // mostrar_tempsel is the value the pulse moves; two samples 300 ms apart must differ while a
  // change is pending.
  const float before = dev().mostrar_tempsel;
  t.advance(300);
  EXPECT_NE(dev().mostrar_tempsel, before) << "the target pulses";

  r.tempsel = "22.5";
  thermostatsReplyWith({r});
  t.advance(6500);
  EXPECT_EQ(g().cambiando_temp, 0);
  // Zero in nuevo_tempsel stands for no pending target, so confirmation has to clear it along with
  // the flags.
  EXPECT_DOUBLE_EQ(d().nuevo_tempsel, 0);
  EXPECT_EQ(d().cargando, 0);
  EXPECT_FALSE(dev().pintar_temp_timer.active()) << "idle costs nothing";
  // The room value draws "20" and ".40", so "22" is the target. Full alpha shows that the pulse
  // did not stop halfway and leave the number faded.
  auto target = drawCommandOf("22");
  ASSERT_TRUE(target);
  EXPECT_EQ(target->fill, palette::kPrimary);
  EXPECT_FLOAT_EQ(target->alpha, 1);
}

// Unlike a target, a mode goes out in the same moment as the press, with no one-second wait. It
// stays pending until a reply reports that mode.
TEST_F(ThermostatTest, ModePressSendsAtOnceAndPulsesUntilReported) {
  thermostatsReplyWith({livingRoom("22", "MANUAL")});
  openThermostat();
  t.http().clearRequests();
  ASSERT_TRUE(touchText("Manual"));
  EXPECT_TRUE(sentRecords().empty()) << "the reported mode's button does nothing";

  // Steps past the debounce; otherwise this second press could be dropped for coming too soon
  // after the first.
  t.advance(150);
  ASSERT_TRUE(touchText("Automatico"));
  EXPECT_EQ(sentRecords(), (std::vector<std::string>{",NO,"}));
  EXPECT_EQ(d().nuevo_modo, "ZELVO");
  EXPECT_EQ(d().cargando_modo, 1);
  // A mode press also copies the reported target into nuevo_tempsel, yet no target record follows,
  // as the last check confirms.
  EXPECT_DOUBLE_EQ(d().nuevo_tempsel, 22);
  EXPECT_TRUE(dev().pintar_modo_timer.active());
  const float before = dev().mostrar_tempsel;
  t.advance(300);
  EXPECT_NE(dev().mostrar_tempsel, before);

  thermostatsReplyWith({livingRoom("22", "ZELVO")});
  t.advance(6500);
  EXPECT_FALSE(dev().pintar_modo_timer.active());
  EXPECT_EQ(d().cargando_modo, 0);
  EXPECT_EQ(g().cambiando_modo, 0);
  t.advance(6500);
  EXPECT_EQ(sentRecords(), (std::vector<std::string>{",NO,"})) << "no resend";
}

TEST_F(ThermostatTest, ModePressDropsATargetNotYetSent) {
  thermostatsReplyWith({livingRoom("22", "MANUAL")});
  openThermostat();
  ASSERT_TRUE(touchText("+0.5"));
  t.advance(200);
  ASSERT_TRUE(touchText("OFF"));
  // Longer than the second the target was waiting for, so a record that had not been cancelled
  // would show up here.
  t.advance(2000);
  // The target record carries the manual flag: sent after ",OF,7" it would undo it.
  EXPECT_EQ(sentRecords(), (std::vector<std::string>{",,", ",OF,7"}));
  EXPECT_EQ(g().cambiando_temp, 0);
  EXPECT_FALSE(dev().pintar_temp_timer.active());
}

// In automatic mode a step is held back behind a question. NO discards it and ends the waiting
// timer; SI switches the pending mode to manual and only then applies the step, 21 + 0.5 = 21.5.
TEST_F(ThermostatTest, AutomaticModeAsksBeforeAStep) {
  thermostatsReplyWith({livingRoom("21", "ZELVO")});
  openThermostat();
  ASSERT_TRUE(touchText("+0.5"));
  EXPECT_TRUE(shows("Cambiar de Modo"));
  EXPECT_TRUE(shows("¿Quiere cambiar a modo Manual?"));
  EXPECT_DOUBLE_EQ(d().nuevo_tempsel, 0);

  ASSERT_TRUE(answerNotice("NO"));
  t.advance(1100);
  EXPECT_DOUBLE_EQ(d().nuevo_tempsel, 0);
  EXPECT_FALSE(dev().esperando_respuesta_z.active());

  ASSERT_TRUE(touchText("+0.5"));
  ASSERT_TRUE(answerNotice("SI"));
  // The answer is picked up by the esperando_respuesta_z timer and not by the button itself, so
  // time has to pass before the step takes effect.
  t.advance(1000);
  EXPECT_EQ(d().nuevo_modo, "MANUAL");
  EXPECT_DOUBLE_EQ(d().nuevo_tempsel, 21.5);
  EXPECT_EQ(d().aviso_mostrado, "NO");
  t.advance(1100);
  // The "SI" field of the target record already carries manual mode, so a separate mode record
  // would be redundant.
  EXPECT_EQ(sentRecords(), (std::vector<std::string>{",,", ",SI,21.5"})) << "the mode is not sent by itself";
}

// With the device off a step is ignored outright: no pending value, no question and no record
// beyond the wake-up.
TEST_F(ThermostatTest, StepsDoNothingWhenOff) {
  thermostatsReplyWith({livingRoom("21", "OFF")});
  openThermostat();
  ASSERT_TRUE(touchText("+0.5"));
  t.advance(150);
  ASSERT_TRUE(touchText("−0.1"));
  t.advance(2000);
  EXPECT_DOUBLE_EQ(d().nuevo_tempsel, 0);
  EXPECT_EQ(d().aviso_mostrado, "NO");
  EXPECT_EQ(sentRecords(), (std::vector<std::string>{",,"}));
}

TEST_F(ThermostatTest, SixteenTicksWithoutDataStopPollingAndOfferToLinkADevice) {
  t.http().reply(kThermostatStatus, "&");  // each poll ends without data
  thermostatScreen().escenaprincipal();
  EXPECT_TRUE(shows("  Cargando Vivienda....  ana"));
  // Tick 15 falls at 4125 ms and tick 16 at 4400 ms. This stops at 4225 ms, between the two, and
  // the next 200 ms cross the sixteenth.
  t.advance(15 * 275 + 100);
  EXPECT_FALSE(shows("No hay Dispos. Asociados"));
  EXPECT_EQ(sentCount(kThermostatStatus), 15u);
  t.advance(200);
  EXPECT_TRUE(shows("No hay Dispos. Asociados"));
  EXPECT_EQ(sentCount(kThermostatStatus), 16u) << "the stopping tick still asks";
  EXPECT_FALSE(dev().reloj_repeticion.active());
  EXPECT_FALSE(dev().primera_vez_reloj_repeticion.active());
  EXPECT_EQ(d().aviso_mostrado, "NO");
  EXPECT_TRUE(t.hasDrawnText("No hay datos Registrados"))
      << "the loading line, under the question, no longer says it is loading";
  // More than three steady periods, enough to show that the slow poll has stopped as well as the
  // quick one.
  t.advance(20000);
  EXPECT_EQ(sentCount(kThermostatStatus), 16u);

  ASSERT_TRUE(answerNotice("SI"));
  t.advance(1000);
  EXPECT_EQ(g().ventana, "addzelvo");
  EXPECT_FALSE(dev().todo.alive());
}

// A device registered just now is listed by the service only once it has joined
// the home network: the screen waits for it, polling every 6500 ms, for 2
// minutes after the registration; then the question as always.
TEST_F(ThermostatTest, ADeviceRegisteredJustNowIsWaitedForTwoMinutesThenTheQuestion) {
  t.http().reply("insertar_desde_app_hash.php", "#");
  t.http().reply(kThermostatStatus, "&");
  t.app->registration->registerDevice({"ana", "pw", "ZV9", "Salon"}, [] {});
  thermostatScreen().escenaprincipal();
  t.advance(2000 + 100);  // the registration succeeds
  ASSERT_EQ(t.app->registration->attemptsInFlight(), 0u);
  // Sixteen quick ticks, the count that brings up the question when no registration is recent.
  t.advance(16 * 275);
  EXPECT_FALSE(shows("No hay Dispos. Asociados"));
  EXPECT_TRUE(shows("Esperando a que el nuevo dispositivo se conecte..."));
  EXPECT_FALSE(shows("No hay datos Registrados"));
  EXPECT_FALSE(dev().primera_vez_reloj_repeticion.active()) << "the quick polls end";
  EXPECT_TRUE(dev().reloj_repeticion.active());
  const size_t polls = sentCount(kThermostatStatus);
  t.advance(6500 * 4);
  EXPECT_EQ(sentCount(kThermostatStatus), polls + 4) << "polling goes on";

  // Past 2 minutes since the registration, the no-devices rule holds again.
  t.advance(120000 - 2000 - 16 * 275 - 6500 * 4);
  EXPECT_FALSE(shows("No hay Dispos. Asociados"));
  t.advance(6500);
  EXPECT_TRUE(shows("No hay Dispos. Asociados"));
  EXPECT_FALSE(dev().reloj_repeticion.active());
  EXPECT_TRUE(t.hasDrawnText("No hay datos Registrados"));
  EXPECT_FALSE(shows("Esperando a que el nuevo dispositivo se conecte..."));
}

TEST_F(ThermostatTest, TheDeviceThatJoinsWhileWaitedForIsShown) {
  t.http().reply("insertar_desde_app_hash.php", "#");
  t.http().reply(kThermostatStatus, "&");
  t.app->registration->registerDevice({"ana", "pw", "ZV9", "Salon"}, [] {});
  thermostatScreen().escenaprincipal();
  t.advance(30000);
  EXPECT_TRUE(shows("Esperando a que el nuevo dispositivo se conecte..."));
  thermostatsReplyWith({livingRoom()});
  t.advance(6500 * 2);  // a reply, then the tick that draws it
  EXPECT_TRUE(shows("Salon"));
  EXPECT_TRUE(shows("Temp. Objetivo"));
  EXPECT_FALSE(shows("Esperando a que el nuevo dispositivo se conecte..."));
  EXPECT_FALSE(shows("No hay Dispos. Asociados"));
}

// Replies keep arriving here, but the open notice holds back the redraw and the ticks still add up
// to sixteen. Since a device is already selected, SI must not lead to the linking screen.
TEST_F(ThermostatTest, ANoticeLeftOpenSixteenTicksStopsPollingAndTheQuestionOnlyCloses) {
  thermostatsReplyWith({livingRoom()});
  openThermostat();
  NoticeDesc desc;
  desc.title = "Aviso de prueba";
  t.app->notices->aviso(desc);
  t.advance(6500 * 16);
  EXPECT_TRUE(shows("No hay Dispos. Asociados"));
  EXPECT_FALSE(dev().reloj_repeticion.active());
  ASSERT_TRUE(d().idzelvo);
  EXPECT_FALSE(dev().esperando_respuesta_z.active()) << "a device is selected: nothing waits for the answer";
  EXPECT_FALSE(shows("No hay datos Registrados")) << "the screen shows its data, no loading line";
  ASSERT_TRUE(answerNotice("SI"));
  t.advance(3000);
  EXPECT_EQ(g().ventana, "principal");
  EXPECT_FALSE(shows("No hay Dispos. Asociados"));
}

// Twenty ticks are more than the sixteen that raise the question, so its absence shows that ticks
// without an account are not even counted.
TEST_F(ThermostatTest, WithoutAnAccountTheTickDoesNothing) {
  d().user.reset();
  d().pass.reset();
  thermostatScreen().escenaprincipal();
  t.advance(20 * 275);
  EXPECT_EQ(sentCount(kThermostatStatus), 0u);
  EXPECT_FALSE(shows("No hay Dispos. Asociados"));
}

TEST_F(ThermostatTest, TearDownRemovesAndCancelsEverythingAndMayRunTwice) {
  thermostatsReplyWith({livingRoom(), bedroom()});
  openThermostat();
  // Leaves a target waiting to be sent, so the tear-down has a live send timer and a pulse to
  // cancel besides the polling.
  ASSERT_TRUE(touchText("+0.5"));
  const size_t requests = t.http().requests().size();
  thermostatScreen().borrarescenaprincipal();
  // The second call finds the scene already gone and must leave the same state without touching
  // freed objects.
  thermostatScreen().borrarescenaprincipal();
  EXPECT_FALSE(dev().todo.alive());
  for (const rt::Timer* timer :
       {&dev().reloj_repeticion, &dev().primera_vez_reloj_repeticion, &dev().enviar_datos_tempsel_timer,
        &dev().pintar_temp_timer, &dev().pintar_modo_timer, &dev().esperando_respuesta_z, &dev().loadingLineTimer})
    EXPECT_FALSE(timer->active());
  EXPECT_EQ(d().cargando, 0);
  EXPECT_EQ(dev().mensaje_mostrado, 0);
  EXPECT_FALSE(shows("Salon"));
  // Outlasts both the one-second send delay and three steady periods, so a timer that survived
  // would add a request.
  t.advance(20000);
  EXPECT_EQ(t.http().requests().size(), requests) << "the unsent target is dropped, nothing polls";
}

TEST_F(ThermostatTest, WakeUpAndServerMessagesOncePerBuildAndPerSelectedName) {
  t.http().reply("mensajespendientes_hash.php", "&");  // no message waiting
  thermostatsReplyWith({livingRoom(), bedroom()});
  openThermostat();
  t.advance(6500 * 3);
  EXPECT_EQ(sentRecords(), (std::vector<std::string>{",,"}));
  EXPECT_EQ(sentCount("mensajespendientes_hash.php"), 1u);
  EXPECT_EQ(dev().mensaje_mostrado, 1);
  thermostatScreen().borrarescenaprincipal();
  // The server messages are asked for when the selected name differs from prezona. Clearing it
  // makes "Salon" count as newly selected in the second build.
  d().prezona = "";
  openThermostat();
  EXPECT_EQ(sentCount("mensajespendientes_hash.php"), 2u);
  EXPECT_EQ(sentRecords().size(), 2u);
}

// A reply that arrives under an open notice still updates the data, but drawing is put off so that
// the notice stays undisturbed on top.
TEST_F(ThermostatTest, RedrawsWaitWhileANoticeIsOpen) {
  thermostatsReplyWith({livingRoom("22")});
  openThermostat();
  NoticeDesc desc;
  desc.title = "Aviso de prueba";
  t.app->notices->aviso(desc);
  ThermostatRow later = livingRoom("24");
  thermostatsReplyWith({later});
  t.advance(6500 * 2);
  EXPECT_EQ(d().tempsel, 24) << "the reply is taken";
  EXPECT_FALSE(shows("24")) << "the screen is not redrawn under the notice";
  EXPECT_TRUE(shows("Aviso de prueba"));
}

}  // namespace
}  // namespace zelvo::test

namespace zelvo::test {
namespace {

// The fill of the mode button under a label: the filled rounded box behind it.
float modeFill(const TestApp& t, const std::string& label) {
  auto text = t.findText(label);
  if (!text) return -1;
  const float cx = text->x + text->w / 2, cy = text->y + text->h / 2;
  float alpha = 0;
  // More than one box can contain the centre, so the strongest alpha is kept whatever the draw
  // order.
  for (auto& c : t.trt.scene->drawList())
    if (c.kind == rt::DrawKind::RoundedRect && c.hasFill && c.fill == palette::kPrimary && c.x <= cx &&
        cx <= c.x + c.w && c.y <= cy && cy <= c.y + c.h)
      alpha = std::max(alpha, c.alpha);
  return alpha;
}

TEST_F(ThermostatTest, AConfirmedModeLightsItsButtonAtOnceEvenWithATargetPending) {
  thermostatsReplyWith({livingRoom("22", "ZELVO")});
  openThermostat();
  EXPECT_FLOAT_EQ(modeFill(t, "Automatico"), 1);
  ASSERT_TRUE(touchText("Manual"));
  // The device takes the mode; its reply lands after the tick's redraw.
  thermostatsReplyWith({livingRoom("21", "MANUAL")});
  t.advance(6500);
  // The mode is confirmed although the reply reports a target of 21 and the press had kept 22: the
  // two changes are settled separately.
  ASSERT_EQ(d().cargando_modo, 0);
  EXPECT_FLOAT_EQ(modeFill(t, "Manual"), 1);
  EXPECT_FLOAT_EQ(modeFill(t, "Automatico"), 0);
  // A step now keeps the base as it is, and the buttons still show the device's mode.
  t.advance(200);
  ASSERT_TRUE(touchText("+0.5"));
  t.advance(6500);
  // The device goes on reporting 21, so the new step remains unconfirmed. The buttons must follow
  // the reported mode even so.
  EXPECT_EQ(g().cambiando_temp, 1);
  EXPECT_FLOAT_EQ(modeFill(t, "Manual"), 1);
  EXPECT_FLOAT_EQ(modeFill(t, "Automatico"), 0);
}

}  // namespace
}  // namespace zelvo::test
