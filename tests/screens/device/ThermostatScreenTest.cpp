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

Termostato salon(const std::string& tempsel = "22", const std::string& modo = "MANUAL") {
  Termostato r;
  r.tempsel = tempsel;
  r.modo = modo;
  return r;
}

Termostato dormitorio() {
  Termostato r;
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
  termostatos({salon(), dormitorio()});
  abrirTermostato();
  EXPECT_EQ(d().idzelvo, "T1");
  EXPECT_EQ(d().zona, "Salon");
  EXPECT_EQ(g().zonas, 2);
  EXPECT_EQ(textos("Salon").size(), 2u) << "the name and its row";
  EXPECT_TRUE(muestra("Dormitorio"));
  EXPECT_TRUE(muestra("Encendido"));
  EXPECT_TRUE(muestra("Consumo: 850W/h"));
  EXPECT_FALSE(dev().primera_vez_reloj_repeticion.active()) << "first data stops the first-load timer";
  EXPECT_TRUE(dev().reloj_repeticion.active());

  Termostato later = salon("23");
  later.temperatura = "20.1";
  termostatos({later, dormitorio()});
  t.advance(6500 * 2);
  EXPECT_EQ(d().idzelvo, "T1");
  EXPECT_TRUE(muestra("20") && muestra(".10"));
  EXPECT_TRUE(muestra("23"));
}

TEST_F(ThermostatTest, ShowsTheScreenElementsAndTheConnectionLine) {
  termostatos({salon()});
  abrirTermostato();
  for (const char* text : {"Manual", "Automatico", "OFF", "Temp. Ambiente", "Temp. Objetivo", "−0.1", "−0.5", "+0.5",
                           "+0.1", "Termostato Conectado a Internet ", " Ult. Act.: 09:58:00"})
    EXPECT_TRUE(muestra(text)) << text;
  EXPECT_EQ(imagenes("images/tendencia_subir.png"), 1u);
  EXPECT_EQ(imagenes("images/titulo_central_zonas.png"), 0u) << "one thermostat: no list";

  Termostato stale = salon();
  stale.lastDataDate = "202612230959";
  stale.tendencia = "B";
  stale.encendido = "0";
  termostatos({stale});
  t.advance(6500 * 2);
  EXPECT_TRUE(muestra("Termostato Desconectado de Internet "));
  EXPECT_FALSE(muestra("Termostato Conectado a Internet "));
  EXPECT_TRUE(muestra("Apagado"));
  EXPECT_FALSE(muestra("Consumo: 850W/h")) << "consumption only under Encendido";
  EXPECT_EQ(imagenes("images/tendencia_bajar.png"), 1u);
  EXPECT_EQ(imagenes("images/tendencia_subir.png"), 0u);
}

TEST_F(ThermostatTest, TemperaturesInTheirThreeTextForm) {
  struct Case {
    const char* reported;
    const char* whole;
    const char* decimals;  // "" when none is drawn
  } cases[] = {{"21.5", "21", ".50"}, {"21.996", "22", ""}, {"20.05", "20", ".05"}, {"22.0", "22", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reported);
    Termostato r = salon("18.25");
    r.temperatura = c.reported;
    termostatos({r});
    termostato().escenaprincipal();
    t.advance(600);
    EXPECT_TRUE(muestra(c.whole));
    EXPECT_GE(textos("º").size(), 2u) << "room and target";
    if (*c.decimals) {
      EXPECT_TRUE(muestra(c.decimals));
    }
    EXPECT_TRUE(muestra("18") && muestra(".25")) << "the target in the same form";
    termostato().borrarescenaprincipal();
  }
}

TEST_F(ThermostatTest, RoomTemperatureOfZeroOrBelowIsNotShown) {
  Termostato r = salon("19");
  r.temperatura = "0";
  termostatos({r});
  abrirTermostato();
  EXPECT_TRUE(muestra("Temp. Ambiente"));
  EXPECT_EQ(textos("º").size(), 1u) << "only the target";
  EXPECT_EQ(imagenes("images/tendencia_subir.png"), 0u);
}

TEST_F(ThermostatTest, StepAtTheTopOfTheRangeSendsOneRecordASecondLater) {
  termostatos({salon("49.8")});
  abrirTermostato();
  ASSERT_TRUE(tocar("+0.5"));
  EXPECT_DOUBLE_EQ(d().nuevo_tempsel, 50);
  EXPECT_EQ(g().cambiando_temp, 1);
  auto target = dibujoDe("50");
  ASSERT_TRUE(target);
  EXPECT_EQ(target->fill, palette::kPending) << "greyed while pending";
  t.advance(990);
  EXPECT_EQ(registrosEnviados(), (std::vector<std::string>{",,"})) << "only the wake-up so far";
  t.advance(20);
  EXPECT_EQ(registrosEnviados(), (std::vector<std::string>{",,", ",SI,50"}));

  // Plus 0.1 at 50 stays 50 and is still sent.
  t.advance(200);
  ASSERT_TRUE(tocar("+0.1"));
  t.advance(1100);
  EXPECT_EQ(registrosEnviados(), (std::vector<std::string>{",,", ",SI,50", ",SI,50"}));
}

TEST_F(ThermostatTest, ATargetGoesOnlyToTheDeviceWhoseValueWasChanged) {
  termostatos({salon("22"), dormitorio()});
  abrirTermostato();
  t.http().clearRequests();
  ASSERT_TRUE(tocar("+0.5"));
  // A touch on the other row within the second: the list takes no touch meanwhile.
  auto row = textos("Dormitorio");
  ASSERT_FALSE(row.empty());
  t.tap(row.back().x + 5, row.back().y + 5);
  EXPECT_EQ(d().idzelvo, "T1");
  t.advance(1100);
  EXPECT_EQ(t.requests("topic=T1%2Festado&men=%2CSI%2C22.5").size(), 1u);
  EXPECT_TRUE(t.requests("topic=T2").empty()) << ::testing::PrintToString(t.requests(kPublish));
  // Once confirmed, the list takes touches again (from the next full redraw).
  termostatos({salon("22.5"), dormitorio()});
  t.advance(13100);
  ASSERT_EQ(g().cambiando_temp, 0);
  row = textos("Dormitorio");
  ASSERT_FALSE(row.empty());
  t.tap(row.back().x + 5, row.back().y + 5);
  EXPECT_EQ(d().idzelvo, "T2");
}

TEST_F(ThermostatTest, PressesWithinASecondFoldIntoOneRecord) {
  termostatos({salon("21")});
  abrirTermostato();
  ASSERT_TRUE(tocar("+0.5"));
  t.advance(100);
  ASSERT_TRUE(tocar("+0.5"));
  t.advance(100);
  ASSERT_TRUE(tocar("−0.1"));
  EXPECT_DOUBLE_EQ(d().nuevo_tempsel, 21.9);
  t.advance(990);
  EXPECT_EQ(registrosEnviados().size(), 1u);
  t.advance(20);
  EXPECT_EQ(registrosEnviados(), (std::vector<std::string>{",,", ",SI,21.9"}));
  t.advance(3000);
  EXPECT_EQ(registrosEnviados().size(), 2u);
}

TEST_F(ThermostatTest, APressHeldAcrossAPollTickStillCounts) {
  Termostato r = salon("21");
  r.temperatura = "20.4";
  termostatos({r});
  abrirTermostato();
  t.advance(6500 - 50 - t.trt.clock.now());
  const auto plus = textos("+0.5");
  ASSERT_EQ(plus.size(), 1u);
  const float x = plus[0].x + plus[0].w / 2, y = plus[0].y + plus[0].h / 2;
  t.press(x, y);
  t.advance(120);  // the steady tick comes while the finger is down
  EXPECT_EQ(enviadas(kThermostatStatus), 3u) << "the tick still asks";
  t.release(x, y);
  EXPECT_DOUBLE_EQ(d().nuevo_tempsel, 21.5);
  r.tempsel = "23";
  termostatos({r});
  t.advance(6500 * 2);
  ASSERT_TRUE(dibujoDe(".50"));
  EXPECT_EQ(dibujoDe(".50")->fill, palette::kPending) << "the pending target, greyed";
}

TEST_F(ThermostatTest, PressesCloserThanTheDebounceCountOnce) {
  termostatos({salon("21")});
  abrirTermostato();
  ASSERT_TRUE(tocar("+0.5"));
  t.advance(20);
  ASSERT_TRUE(tocar("+0.5"));
  EXPECT_DOUBLE_EQ(d().nuevo_tempsel, 21.5);
}

TEST_F(ThermostatTest, PendingTargetEndsOnTheConfirmingReplyOnly) {
  Termostato r = salon("22");
  r.temperatura = "20.4";
  termostatos({r});
  abrirTermostato();
  ASSERT_TRUE(tocar("+0.5"));
  t.advance(1100);
  EXPECT_TRUE(dev().pintar_temp_timer.active());

  // The device still reports its old target: the change stays pending and pulses.
  t.advance(6500);
  EXPECT_EQ(g().cambiando_temp, 1);
  EXPECT_DOUBLE_EQ(d().nuevo_tempsel, 22.5);
  ASSERT_TRUE(dibujoDe(".50"));
  EXPECT_EQ(dibujoDe(".50")->fill, palette::kPending);
  const float before = dev().mostrar_tempsel;
  t.advance(300);
  EXPECT_NE(dev().mostrar_tempsel, before) << "the target pulses";

  r.tempsel = "22.5";
  termostatos({r});
  t.advance(6500);
  EXPECT_EQ(g().cambiando_temp, 0);
  EXPECT_DOUBLE_EQ(d().nuevo_tempsel, 0);
  EXPECT_EQ(d().cargando, 0);
  EXPECT_FALSE(dev().pintar_temp_timer.active()) << "idle costs nothing";
  auto target = dibujoDe("22");
  ASSERT_TRUE(target);
  EXPECT_EQ(target->fill, palette::kPrimary);
  EXPECT_FLOAT_EQ(target->alpha, 1);
}

TEST_F(ThermostatTest, ModePressSendsAtOnceAndPulsesUntilReported) {
  termostatos({salon("22", "MANUAL")});
  abrirTermostato();
  t.http().clearRequests();
  ASSERT_TRUE(tocar("Manual"));
  EXPECT_TRUE(registrosEnviados().empty()) << "the reported mode's button does nothing";

  t.advance(150);
  ASSERT_TRUE(tocar("Automatico"));
  EXPECT_EQ(registrosEnviados(), (std::vector<std::string>{",NO,"}));
  EXPECT_EQ(d().nuevo_modo, "ZELVO");
  EXPECT_EQ(d().cargando_modo, 1);
  EXPECT_DOUBLE_EQ(d().nuevo_tempsel, 22);
  EXPECT_TRUE(dev().pintar_modo_timer.active());
  const float before = dev().mostrar_tempsel;
  t.advance(300);
  EXPECT_NE(dev().mostrar_tempsel, before);

  termostatos({salon("22", "ZELVO")});
  t.advance(6500);
  EXPECT_FALSE(dev().pintar_modo_timer.active());
  EXPECT_EQ(d().cargando_modo, 0);
  EXPECT_EQ(g().cambiando_modo, 0);
  t.advance(6500);
  EXPECT_EQ(registrosEnviados(), (std::vector<std::string>{",NO,"})) << "no resend";
}

TEST_F(ThermostatTest, ModePressDropsATargetNotYetSent) {
  termostatos({salon("22", "MANUAL")});
  abrirTermostato();
  ASSERT_TRUE(tocar("+0.5"));
  t.advance(200);
  ASSERT_TRUE(tocar("OFF"));
  t.advance(2000);
  // The target record carries the manual flag: sent after ",OF,7" it would undo it.
  EXPECT_EQ(registrosEnviados(), (std::vector<std::string>{",,", ",OF,7"}));
  EXPECT_EQ(g().cambiando_temp, 0);
  EXPECT_FALSE(dev().pintar_temp_timer.active());
}

TEST_F(ThermostatTest, AutomaticModeAsksBeforeAStep) {
  termostatos({salon("21", "ZELVO")});
  abrirTermostato();
  ASSERT_TRUE(tocar("+0.5"));
  EXPECT_TRUE(muestra("Cambiar de Modo"));
  EXPECT_TRUE(muestra("¿Quiere cambiar a modo Manual?"));
  EXPECT_DOUBLE_EQ(d().nuevo_tempsel, 0);

  ASSERT_TRUE(responder("NO"));
  t.advance(1100);
  EXPECT_DOUBLE_EQ(d().nuevo_tempsel, 0);
  EXPECT_FALSE(dev().esperando_respuesta_z.active());

  ASSERT_TRUE(tocar("+0.5"));
  ASSERT_TRUE(responder("SI"));
  t.advance(1000);
  EXPECT_EQ(d().nuevo_modo, "MANUAL");
  EXPECT_DOUBLE_EQ(d().nuevo_tempsel, 21.5);
  EXPECT_EQ(d().aviso_mostrado, "NO");
  t.advance(1100);
  EXPECT_EQ(registrosEnviados(), (std::vector<std::string>{",,", ",SI,21.5"})) << "the mode is not sent by itself";
}

TEST_F(ThermostatTest, StepsDoNothingWhenOff) {
  termostatos({salon("21", "OFF")});
  abrirTermostato();
  ASSERT_TRUE(tocar("+0.5"));
  t.advance(150);
  ASSERT_TRUE(tocar("−0.1"));
  t.advance(2000);
  EXPECT_DOUBLE_EQ(d().nuevo_tempsel, 0);
  EXPECT_EQ(d().aviso_mostrado, "NO");
  EXPECT_EQ(registrosEnviados(), (std::vector<std::string>{",,"}));
}

TEST_F(ThermostatTest, SixteenTicksWithoutDataStopPollingAndOfferToLinkADevice) {
  t.http().reply(kThermostatStatus, "&");  // each poll ends without data
  termostato().escenaprincipal();
  EXPECT_TRUE(muestra("  Cargando Vivienda....  ana"));
  t.advance(15 * 275 + 100);
  EXPECT_FALSE(muestra("No hay Dispos. Asociados"));
  EXPECT_EQ(enviadas(kThermostatStatus), 15u);
  t.advance(200);
  EXPECT_TRUE(muestra("No hay Dispos. Asociados"));
  EXPECT_EQ(enviadas(kThermostatStatus), 16u) << "the stopping tick still asks";
  EXPECT_FALSE(dev().reloj_repeticion.active());
  EXPECT_FALSE(dev().primera_vez_reloj_repeticion.active());
  EXPECT_EQ(d().aviso_mostrado, "NO");
  EXPECT_TRUE(t.hasDrawnText("No hay datos Registrados"))
      << "the loading line, under the question, no longer says it is loading";
  t.advance(20000);
  EXPECT_EQ(enviadas(kThermostatStatus), 16u);

  ASSERT_TRUE(responder("SI"));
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
  termostato().escenaprincipal();
  t.advance(2000 + 100);  // the registration succeeds
  ASSERT_EQ(t.app->registration->attemptsInFlight(), 0u);
  t.advance(16 * 275);
  EXPECT_FALSE(muestra("No hay Dispos. Asociados"));
  EXPECT_TRUE(muestra("Esperando a que el nuevo dispositivo se conecte..."));
  EXPECT_FALSE(muestra("No hay datos Registrados"));
  EXPECT_FALSE(dev().primera_vez_reloj_repeticion.active()) << "the quick polls end";
  EXPECT_TRUE(dev().reloj_repeticion.active());
  const size_t polls = enviadas(kThermostatStatus);
  t.advance(6500 * 4);
  EXPECT_EQ(enviadas(kThermostatStatus), polls + 4) << "polling goes on";

  // Past 2 minutes since the registration, the no-devices rule holds again.
  t.advance(120000 - 2000 - 16 * 275 - 6500 * 4);
  EXPECT_FALSE(muestra("No hay Dispos. Asociados"));
  t.advance(6500);
  EXPECT_TRUE(muestra("No hay Dispos. Asociados"));
  EXPECT_FALSE(dev().reloj_repeticion.active());
  EXPECT_TRUE(t.hasDrawnText("No hay datos Registrados"));
  EXPECT_FALSE(muestra("Esperando a que el nuevo dispositivo se conecte..."));
}

TEST_F(ThermostatTest, TheDeviceThatJoinsWhileWaitedForIsShown) {
  t.http().reply("insertar_desde_app_hash.php", "#");
  t.http().reply(kThermostatStatus, "&");
  t.app->registration->registerDevice({"ana", "pw", "ZV9", "Salon"}, [] {});
  termostato().escenaprincipal();
  t.advance(30000);
  EXPECT_TRUE(muestra("Esperando a que el nuevo dispositivo se conecte..."));
  termostatos({salon()});
  t.advance(6500 * 2);  // a reply, then the tick that draws it
  EXPECT_TRUE(muestra("Salon"));
  EXPECT_TRUE(muestra("Temp. Objetivo"));
  EXPECT_FALSE(muestra("Esperando a que el nuevo dispositivo se conecte..."));
  EXPECT_FALSE(muestra("No hay Dispos. Asociados"));
}

TEST_F(ThermostatTest, ANoticeLeftOpenSixteenTicksStopsPollingAndTheQuestionOnlyCloses) {
  termostatos({salon()});
  abrirTermostato();
  NoticeDesc desc;
  desc.title = "Aviso de prueba";
  t.app->notices->aviso(desc);
  t.advance(6500 * 16);
  EXPECT_TRUE(muestra("No hay Dispos. Asociados"));
  EXPECT_FALSE(dev().reloj_repeticion.active());
  ASSERT_TRUE(d().idzelvo);
  EXPECT_FALSE(dev().esperando_respuesta_z.active()) << "a device is selected: nothing waits for the answer";
  EXPECT_FALSE(muestra("No hay datos Registrados")) << "the screen shows its data, no loading line";
  ASSERT_TRUE(responder("SI"));
  t.advance(3000);
  EXPECT_EQ(g().ventana, "principal");
  EXPECT_FALSE(muestra("No hay Dispos. Asociados"));
}

TEST_F(ThermostatTest, WithoutAnAccountTheTickDoesNothing) {
  d().user.reset();
  d().pass.reset();
  termostato().escenaprincipal();
  t.advance(20 * 275);
  EXPECT_EQ(enviadas(kThermostatStatus), 0u);
  EXPECT_FALSE(muestra("No hay Dispos. Asociados"));
}

TEST_F(ThermostatTest, TearDownRemovesAndCancelsEverythingAndMayRunTwice) {
  termostatos({salon(), dormitorio()});
  abrirTermostato();
  ASSERT_TRUE(tocar("+0.5"));
  const size_t requests = t.http().requests().size();
  termostato().borrarescenaprincipal();
  termostato().borrarescenaprincipal();
  EXPECT_FALSE(dev().todo.alive());
  for (const rt::Timer* timer :
       {&dev().reloj_repeticion, &dev().primera_vez_reloj_repeticion, &dev().enviar_datos_tempsel_timer,
        &dev().pintar_temp_timer, &dev().pintar_modo_timer, &dev().esperando_respuesta_z, &dev().loadingLineTimer})
    EXPECT_FALSE(timer->active());
  EXPECT_EQ(d().cargando, 0);
  EXPECT_EQ(dev().mensaje_mostrado, 0);
  EXPECT_FALSE(muestra("Salon"));
  t.advance(20000);
  EXPECT_EQ(t.http().requests().size(), requests) << "the unsent target is dropped, nothing polls";
}

TEST_F(ThermostatTest, WakeUpAndServerMessagesOncePerBuildAndPerSelectedName) {
  termostatos({salon(), dormitorio()});
  abrirTermostato();
  t.advance(6500 * 3);
  EXPECT_EQ(registrosEnviados(), (std::vector<std::string>{",,"}));
  EXPECT_EQ(enviadas("mensajespendientes_hash.php"), 1u);
  EXPECT_EQ(dev().mensaje_mostrado, 1);
  termostato().borrarescenaprincipal();
  d().prezona = "";
  abrirTermostato();
  EXPECT_EQ(enviadas("mensajespendientes_hash.php"), 2u);
  EXPECT_EQ(registrosEnviados().size(), 2u);
}

TEST_F(ThermostatTest, RedrawsWaitWhileANoticeIsOpen) {
  termostatos({salon("22")});
  abrirTermostato();
  NoticeDesc desc;
  desc.title = "Aviso de prueba";
  t.app->notices->aviso(desc);
  Termostato later = salon("24");
  termostatos({later});
  t.advance(6500 * 2);
  EXPECT_EQ(d().tempsel, 24) << "the reply is taken";
  EXPECT_FALSE(muestra("24")) << "the screen is not redrawn under the notice";
  EXPECT_TRUE(muestra("Aviso de prueba"));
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
  for (auto& c : t.trt.scene->drawList())
    if (c.kind == rt::DrawKind::RoundedRect && c.hasFill && c.fill == palette::kPrimary && c.x <= cx &&
        cx <= c.x + c.w && c.y <= cy && cy <= c.y + c.h)
      alpha = std::max(alpha, c.alpha);
  return alpha;
}

TEST_F(ThermostatTest, AConfirmedModeLightsItsButtonAtOnceEvenWithATargetPending) {
  termostatos({salon("22", "ZELVO")});
  abrirTermostato();
  EXPECT_FLOAT_EQ(modeFill(t, "Automatico"), 1);
  ASSERT_TRUE(tocar("Manual"));
  // The device takes the mode; its reply lands after the tick's redraw.
  termostatos({salon("21", "MANUAL")});
  t.advance(6500);
  ASSERT_EQ(d().cargando_modo, 0);
  EXPECT_FLOAT_EQ(modeFill(t, "Manual"), 1);
  EXPECT_FLOAT_EQ(modeFill(t, "Automatico"), 0);
  // A step now keeps the base as it is, and the buttons still show the device's mode.
  t.advance(200);
  ASSERT_TRUE(tocar("+0.5"));
  t.advance(6500);
  EXPECT_EQ(g().cambiando_temp, 1);
  EXPECT_FLOAT_EQ(modeFill(t, "Manual"), 1);
  EXPECT_FLOAT_EQ(modeFill(t, "Automatico"), 0);
}

}  // namespace
}  // namespace zelvo::test
