// The settings screen on scripted status replies and the virtual clock: the frame
// and tabs per device type, the block check, what every block sends, the
// notification topics, the calibration sequences and the tear-down.
#include <gtest/gtest.h>

#include "core/Notices.h"
#include "screens/device/DeviceScreenFixture.h"
#include "screens/settings/SettingsScreen.h"
#include "service/PushTopics.h"
#include "shell/BottomBar.h"

namespace zelvo::test {
namespace {

// Drives a complete application from the outside: scripted HTTP replies supply the devices, taps
// land at positions read from the draw list, and a virtual clock lets the timers run. A from...
// helper scripts one device, opens its screen, goes on to the settings, lets one block check pass
// and empties the request log, so a test's counts start at nought. The tests then change values
// with taps and compare the shared state d(), the images and texts drawn, and the records
// published. Waits matter throughout, because blocks, calibration steps and notice answers are
// picked up by repeating checks and not by the tap itself.
constexpr const char* kStepDown = "images/botones--.png";
constexpr const char* kStepUp = "images/botones++.png";
constexpr const char* kOn = "images/boton_deslizante_izquierda_azul.png";
constexpr const char* kOff = "images/boton_deslizante_derecha_gris.png";
constexpr const char* kRight = "images/boton_deslizante_derecha_azul.png";

struct SettingsTest : DeviceScreenTest {
  // As the first run leaves it.
  SettingsTest() { d().activar_notificacion = "NO"; }
  SettingsScreen& ajustes() { return *t.app->funcionesajustes; }

  // A device screen with its data, then "Ajustes" from the bar and one block check.
  void fromThermostat(const ThermostatRow& r = ThermostatRow()) {
    t.app->funcionesbotonesinferiores->limpiarprevia();
    thermostatsReplyWith({r});
    openThermostat();
    openSettings();
  }
  void fromBlinds() {
    t.app->funcionesbotonesinferiores->limpiarprevia();
    blindsReplyWith({ShortRow()});
    openBlinds();
    openSettings();
  }
  // targetText is the value the stepper on the meter's first tab starts from, which is why the
  // Enviar test can pass "1975" to begin just under 2000.
  void fromMeter(const std::string& targetText = "300") {
    ShortRow m;
    m.id = "M1";
    m.zona = "Casa";
    m.valueText = "850";
    m.targetText = targetText;
    m.typeCode = "CONSU";
    t.app->funcionesbotonesinferiores->limpiarprevia();
    meters({m});
    openMeter();
    openSettings();
  }
  // What the device screen sent is forgotten.
  void openSettings() {
    // A failed ASSERT here leaves this helper and not the calling test, which then runs on with
    // whatever screen is showing; the first failure reported is the one to read.
    ASSERT_TRUE(t.tapText("Ajustes"));
    // One check period and 50 ms more, so the check has drawn the blocks when this returns. The
    // calibration tests count on those 50 ms in their own timings.
    t.advance(SettingsScreen::kBlockCheckMs + 50);
    t.http().clearRequests();
  }
  // Closes the information notice on screen.
  void closeNotice() {
    ASSERT_TRUE(touchText(" Pulse para cerrar"));
    t.advance(250);
  }

  // The `n`-th image drawn from `file` (from 1).
  std::optional<rt::DrawCommand> imagen(const std::string& file, int n = 1) const {
    // The && chain lowers n for matching images only, so n counts matches in draw order. With n =
    // 2 the first match brings it to 1 and the second to 0, which returns that one.
    for (const auto& c : t.trt.scene->drawList())
      if (c.kind == rt::DrawKind::Image && c.image == file && --n == 0) return c;
    return std::nullopt;
  }
  // Taps the `n`-th image from `file` at `fx` of its width, then lets 150 ms pass.
  void tapImage(const std::string& file, int n = 1, float fx = 0.5f) {
    // The position is looked up afresh for each tap, so the helper still works after a tab has
    // been rebuilt. The check below must come before c is dereferenced.
    const auto c = imagen(file, n);
    ASSERT_TRUE(c) << file << " " << n;
    // fx chooses the touch zone inside one image. A stepper button has two: the minus image has
    // its fine zone at the left (0.2), the plus image at the right (0.8), and the coarse zones are
    // at 0.75 and 0.25.
    t.tap(c->x + c->w * fx, c->y + c->h / 2);
    t.advance(150);
  }
  // A stepper zone of the `n`-th stepper on the tab.
  void fineDown(int n = 1) { tapImage(kStepDown, n, 0.2f); }
  void down(int n = 1) { tapImage(kStepDown, n, 0.75f); }
  void up(int n = 1) { tapImage(kStepUp, n, 0.25f); }
  void fineUp(int n = 1) { tapImage(kStepUp, n, 0.8f); }
  // The `n`-th slide switch on the tab, whatever it shows.
  void tapSwitch(int n) {
    // Counts all three slide images, so a switch keeps its number when it changes state. A switch
    // that is not drawn takes no number, and those after it move up by one.
    int seen = 0;
    for (const auto& c : t.trt.scene->drawList())
      if (c.kind == rt::DrawKind::Image && (c.image == kOn || c.image == kOff || c.image == kRight) && ++seen == n) {
        t.tap(c.x + c.w / 2, c.y + c.h / 2);
        // Longer than the 150 ms during which the notification switch ignores a second touch, so
        // two calls in a row both count.
        t.advance(200);
        return;
      }
    ADD_FAILURE() << "no switch " << n;
  }
  // Counts the same way as tapSwitch, so one number means the same switch in both.
  std::string switchImage(int n) const {
    int seen = 0;
    for (const auto& c : t.trt.scene->drawList())
      if (c.kind == rt::DrawKind::Image && (c.image == kOn || c.image == kOff || c.image == kRight) && ++seen == n)
        return c.image;
    return "";
  }
  // Waits for a block check even if the label was not found. The result tells only whether the
  // label could be touched, so callers assert it.
  bool tapTab(const std::string& label) {
    const bool ok = touchText(label);
    t.advance(SettingsScreen::kBlockCheckMs + 50);
    return ok;
  }
  // The tab drawn over the highlight: its label in bold.
  std::string highlightedTab() const {
    // Other bold texts may be on screen, so the height decides: the first bold text strictly
    // between 180 and 238 is taken as the tab's label.
    for (const auto& c : t.trt.scene->drawList())
      if (c.kind == rt::DrawKind::Text && c.font == rt::kSystemBoldFont && c.y > 180 && c.y < 238) return c.text;
    return "";
  }
  // State records are comma-separated and calibration words such as "cini" hold no comma, so this
  // leaves the calibration traffic alone.
  std::vector<std::string> plainRecords() {
    std::vector<std::string> out;
    for (const auto& r : sentRecords())
      if (r.find(',') == std::string::npos) out.push_back(r);
    return out;
  }
};

TEST_F(SettingsTest, TabsByDeviceTypeOpenOnTheFirstAndStayAcrossRebuilds) {
  fromThermostat();
  EXPECT_EQ(g().ventana, "ajustes");
  EXPECT_TRUE(shows("Ajustes de Salon"));
  EXPECT_EQ(d().tipo_ajuste, "temperatura");
  EXPECT_EQ(highlightedTab(), "Temperatura");
  for (const char* label :
       {"Temperatura", "Diseño", "Otros", "Enviar", " Histeresis: ", " Temperatura Minima Antihielo: ",
        " Diferencial de Temperatura:  ", " Modo Calefaccion / Refrigeracion  "})
    EXPECT_TRUE(shows(label)) << label;

  ASSERT_TRUE(tapTab("Diseño"));
  EXPECT_EQ(d().tipo_ajuste, "grafico");
  EXPECT_EQ(highlightedTab(), "Diseño");
  EXPECT_TRUE(shows("Seleccion Color 4"));
  // Opening a tab must take the previous tab's blocks away, not just draw over them.
  EXPECT_FALSE(shows(" Histeresis: "));
  // Away and back: the tab stays; a device screen opens the next visit on the first.
  ASSERT_TRUE(t.tapText("Viviendas"));
  t.advance(200);
  openSettings();
  EXPECT_EQ(highlightedTab(), "Diseño");
  ASSERT_TRUE(t.tapText("Principal"));
  t.advance(600);
  openSettings();
  EXPECT_EQ(highlightedTab(), "Temperatura");
}

TEST_F(SettingsTest, BlindsAndMeterTabs) {
  fromBlinds();
  EXPECT_EQ(highlightedTab(), "Persiana");
  EXPECT_TRUE(shows("  Notificaciones  "));
  EXPECT_TRUE(shows("Calibrar"));
  ASSERT_TRUE(tapTab("Otros"));
  EXPECT_FALSE(shows("  Notificaciones  "));
  EXPECT_EQ(switchImage(1), "") << "no block on the blinds' Otros";

  // A second device type in the same test: the helper scripts the meter and opens its screen, so
  // the settings have to rebuild their tabs for the new type.
  fromMeter();
  EXPECT_EQ(d().tipo_ajuste, "medidor");
  EXPECT_EQ(highlightedTab(), "Consumos");
  EXPECT_TRUE(shows(" Consumo Mensual Objetivo: "));
  EXPECT_TRUE(shows("300"));
  EXPECT_TRUE(shows("KW"));
  ASSERT_TRUE(tapTab("Otros"));
  EXPECT_FALSE(shows(" Consumo Mensual Objetivo: "));
  EXPECT_FALSE(imagen(kStepUp));
}

TEST_F(SettingsTest, BlockCheckWaitsForTheValuesOfItsType) {
  thermostatsReplyWith({ThermostatRow()});
  openThermostat();
  // Emptied after the device screen has filled it and before the settings open, so the check finds
  // it missing from its first run on.
  d().histe.reset();
  ASSERT_TRUE(t.tapText("Ajustes"));
  t.advance(300 * 5);
  EXPECT_FALSE(ajustes().blocksDrawn());
  EXPECT_FALSE(shows(" Histeresis: "));
  EXPECT_TRUE(shows("Enviar")) << "the frame, the tabs and Enviar meanwhile";
  EXPECT_TRUE(shows("Temperatura"));
  // Nothing asks for a redraw here. The repeating check has to notice the value by itself within
  // its next 300 ms.
  d().histe = "0.5";
  t.advance(300);
  EXPECT_TRUE(ajustes().blocksDrawn());
  EXPECT_TRUE(shows("0.5º"));

  // A blinds controller needs no thermostat field, only the user and a target.
  t.app->funcionesbotonesinferiores->limpiarprevia();
  blindsReplyWith({ShortRow()});
  openBlinds();
  // Three values are taken away but only tempsel is given back below. The blocks appear with histe
  // and diferencial still empty, which shows that blinds do not wait for them.
  d().histe.reset();
  d().diferencial.reset();
  d().tempsel.reset();
  ASSERT_TRUE(t.tapText("Ajustes"));
  t.advance(900);
  EXPECT_FALSE(ajustes().blocksDrawn());
  d().tempsel = 40;
  t.advance(300);
  EXPECT_TRUE(ajustes().blocksDrawn());
}

TEST_F(SettingsTest, NoSelectedDeviceNoEnviarNoTitleNoBlocks) {
  // Built directly and without a from... helper, so no device has been selected. Ten times 300 ms
  // then pass to show that the check does not give up and draw anyway.
  ajustes().escenaprincipal();
  t.advance(3000);
  EXPECT_FALSE(shows("Enviar"));
  EXPECT_FALSE(t.hasText("Ajustes de"));
  EXPECT_FALSE(ajustes().blocksDrawn());
  EXPECT_EQ(t.trt.timers->size(), 1u) << "the block check keeps running";
}

TEST_F(SettingsTest, SteppersShowAndEnviarSendsTheThermostatRecord) {
  ThermostatRow r;
  // Starting values picked for their rounding: in binary floating point 0.1 + 0.1 + 0.1 is not
  // exactly 0.3, yet both the screen and the shared state must read 0.3.
  r.histe = "0.1";
  r.tempmin = "19.95";
  r.diferencial = "-4.5";
  fromThermostat(r);
  fineUp(1);
  fineUp(1);
  EXPECT_TRUE(shows("0.3º"));
  EXPECT_EQ(d().histe, "0.3");
  // From 19.95 the result must read 20 and not 20.0. The same short form goes into the record
  // below.
  fineUp(2);
  EXPECT_TRUE(shows("20º"));
  down(3);
  EXPECT_TRUE(shows("-5º"));
  EXPECT_TRUE(sentRecords().empty()) << "steppers only change the shared state";

  // Scripted before the touch, because "Datos Enviados" appears on the reply and not on the touch.
  t.http().reply(kPublish, "#");
  ASSERT_TRUE(touchText("Enviar"));
  t.advance(50);
  ASSERT_EQ(t.requests(kPublish).size(), 1u);
  // The commas are percent-encoded. Decoded, the record is ",SI,,0.3,20,,,-5,1,2,3,4,2,C,,": a
  // value is known by its place alone, so unused places stay as empty fields. Counting from 0, the
  // edited values are at 3, 4 and 7, and the heating or cooling letter is at 13.
  EXPECT_EQ(t.requests(kPublish)[0],
            "https://service.test/zelvo/php/publiestado_up.php/?user=ana&pass=secreta&topic=T1%2Festado"
            "&men=%2CSI%2C%2C0.3%2C20%2C%2C%2C-5%2C1%2C2%2C3%2C4%2C2%2CC%2C%2C");
  EXPECT_TRUE(shows("Datos Enviados"));
}

TEST_F(SettingsTest, MissingValueShowsBlankAndStepsFromNought) {
  fromThermostat();
  // The blocks are already on screen with the old value, so the test goes to another tab and back
  // to have them drawn from the emptied field. The hysteresis still shows, so an absent tempmin
  // does not hold the blocks up.
  d().tempmin.reset();
  ASSERT_TRUE(tapTab("Diseño"));
  ASSERT_TRUE(tapTab("Temperatura"));
  EXPECT_TRUE(shows("0.5º"));
  EXPECT_FALSE(t.hasText("nan"));
  // An absent value counts as 0, so one coarse step gives "1" and not "nan".
  up(2);
  EXPECT_EQ(d().tempmin, "1");
  EXPECT_TRUE(shows("1º"));
}

TEST_F(SettingsTest, SelectorsWrapAndShowTheirSwatch) {
  ThermostatRow r;
  // Values at the edges of the selectors. Going back takes colour 3 from 2 to 10 and the theme
  // from 1 to 4; going forward takes colour 1 from 10 to 1.
  r.c3 = "2";
  r.fondo = "1";
  r.c1 = "10";
  fromThermostat(r);
  ASSERT_TRUE(tapTab("Diseño"));
  EXPECT_TRUE(imagen("images/color10.png"));
  tapImage("images/boton_atras.png", 3);
  EXPECT_EQ(d().color3, "10");
  // Two swatches, because colour 1 came as 10 in the row and colour 3 has just reached it. This
  // has to be checked before colour 1 moves on below.
  EXPECT_EQ(imageCount("images/color10.png"), 2u);
  tapImage("images/boton_atras.png", 5);
  EXPECT_EQ(d().fondo, "4");
  EXPECT_TRUE(imagen("images/tema4.png"));
  EXPECT_FALSE(imagen("images/tema1.png"));
  tapImage("images/boton_delante.png", 1);
  EXPECT_EQ(d().color1, "1");
  EXPECT_TRUE(sentRecords().empty());
}

TEST_F(SettingsTest, HeatingCoolingSwitchSendsTheRecordAtOnce) {
  fromThermostat();
  EXPECT_EQ(switchImage(1), kOn);
  // The label of the mode not in use is dimmed to 0.35, and the two swap when the switch turns.
  EXPECT_FLOAT_EQ(drawCommandOf(" Refrigeracion ")->alpha, 0.35f);
  EXPECT_FLOAT_EQ(drawCommandOf(" Calefaccion ")->alpha, 1.0f);
  fineUp(1);  // an edit not yet sent travels with it
  tapSwitch(1);
  EXPECT_EQ(d().calref, "R");
  EXPECT_EQ(switchImage(1), kRight);
  EXPECT_FLOAT_EQ(drawCommandOf(" Calefaccion ")->alpha, 0.35f);
  EXPECT_FLOAT_EQ(drawCommandOf(" Refrigeracion ")->alpha, 1.0f);
  // The whole record goes out without Enviar: 0.6 is the unsent step up from 0.5, and R has
  // replaced C at place 13.
  EXPECT_EQ(sentRecords(), std::vector<std::string>{",SI,,0.6,7,,,1,1,2,3,4,2,R,,"});
}

TEST_F(SettingsTest, NightModeAndLockActAtOnce) {
  fromThermostat();
  ASSERT_TRUE(tapTab("Otros"));
  EXPECT_EQ(switchImage(1), kOff);
  tapSwitch(1);
  EXPECT_EQ(d().atenuar, "SI");
  EXPECT_EQ(switchImage(1), kOn);
  EXPECT_TRUE(shows("Cambio a Modo Noche"));
  closeNotice();
  tapSwitch(2);
  EXPECT_EQ(d().botonbloqueo, "SI");
  EXPECT_TRUE(shows("Bloqueo de Botones"));
  closeNotice();
  tapSwitch(2);
  EXPECT_TRUE(shows("Desbloqueo Botones"));
  // Each switch sends a record with just its own place filled, so the other settings travel as
  // empty fields. Night mode and the lock use different places, and the lock sends NO as well as
  // SI.
  EXPECT_EQ(sentRecords(), (std::vector<std::string>{",,,,,SI,,", ",,,,,,,,,,,,,,SI", ",,,,,,,,,,,,,,NO"}));
  EXPECT_EQ(t.requests(kPublish)[1],
            "https://service.test/zelvo/php/publiestado_up.php/?user=ana&pass=secreta&topic=T1%2Festado"
            "&men=%2C%2C%2C%2C%2C%2C%2C%2C%2C%2C%2C%2C%2C%2CSI");
}

TEST_F(SettingsTest, SwitchWithoutAYesNoValueIsNotDrawn) {
  fromThermostat();
  // Set before the tab is opened, since the drawing decides whether there is a switch to show. The
  // label is still drawn.
  d().atenuar = "x";
  ASSERT_TRUE(tapTab("Otros"));
  EXPECT_TRUE(shows(" Modo Noche:  "));
  EXPECT_EQ(switchImage(1), kOff) << "the first switch drawn is the lock's";
  // Number 1 here is the lock, which is number 2 when night mode has a valid value.
  tapSwitch(1);
  EXPECT_EQ(d().atenuar, "x");
  EXPECT_EQ(d().botonbloqueo, "SI");
}

// The home of these tests: two thermostats, two blinds controllers and a meter.
struct NotificationsTest : SettingsTest {
  // Call this after a from... helper. The device screen has by then listed its single row, while
  // the lists requested later hold five devices, so a subscription made from the screen's own list
  // alone would miss four of them.
  void twoThermostats() {
    ThermostatRow t2;
    t2.id = "T2";
    thermostatsReplyWith({ThermostatRow(), t2});
    ShortRow p2;
    p2.id = "P2";
    blindsReplyWith({ShortRow(), p2});
    ShortRow m;
    m.id = "M1";
    m.typeCode = "CONSU";
    meters({m});
  }
  const std::set<std::string> all{"T1", "T2", "P1", "P2", "M1"};
};

TEST_F(NotificationsTest, TheSwitchFollowsEveryDeviceOfTheHomeOfEveryType) {
  fromThermostat();
  twoThermostats();
  ASSERT_TRUE(tapTab("Otros"));
  EXPECT_EQ(switchImage(3), kOff);
  tapSwitch(3);
  EXPECT_EQ(t.trt.prefs.get("app", "notify_enc"), "SI");
  EXPECT_EQ(switchImage(3), kOn);
  // Turned on from a thermostat's settings: the blinds and the meter too.
  EXPECT_EQ(t.trt.push.topics, all);
  EXPECT_TRUE(sentRecords().empty());

  // Off from a blinds controller's settings, whose poll listed only its own type:
  // nothing of the home stays subscribed.
  fromBlinds();
  // fromBlinds has scripted a list with one blinds row, so the full home must be set up again
  // before the switch is tapped.
  twoThermostats();
  ASSERT_TRUE(tapTab("Persiana"));
  // Makes sure the case is the intended one: the shared list knows one device, and yet all five
  // must be unsubscribed.
  ASSERT_EQ(g().idzelvo_notificacion.size(), 1u);
  // The notification switch is the first on the blinds' tab and the third on a thermostat's Otros.
  tapSwitch(1);
  EXPECT_EQ(t.trt.prefs.get("app", "notify_enc"), "NO");
  EXPECT_EQ(d().activar_notificacion, "NO");
  EXPECT_TRUE(t.trt.push.topics.empty()) << ::testing::PrintToString(t.trt.push.topics);
  // Compared as a set, so neither the order nor a repeated unsubscribe matters.
  EXPECT_EQ(std::set<std::string>(t.trt.push.unsubscribed.begin(), t.trt.push.unsubscribed.end()), all);
}

TEST_F(NotificationsTest, TheSwitchTakesTheNotificationDelay) {
  fromThermostat();
  twoThermostats();
  ASSERT_TRUE(tapTab("Otros"));
  // On; a touch ending 120 ms after it is ignored (150 ms, not 100).
  const auto c = imagen(kOff, 3);
  // The position is kept in c for all three touches, because once the switch is on it no longer
  // shows the image it was found by.
  ASSERT_TRUE(c);
  // Taps directly and not through tapSwitch, whose 200 ms wait would outlast the delay under test.
  t.tap(c->x + 10, c->y + 10);
  EXPECT_EQ(d().activar_notificacion, "SI");
  t.advance(70);
  t.tap(c->x + 10, c->y + 10);
  EXPECT_EQ(d().activar_notificacion, "SI") << "a touch 120 ms after the last one";
  // Enough for the next touch to end beyond the 150 ms, so this one is taken and turns the switch
  // off.
  t.advance(100);
  t.tap(c->x + 10, c->y + 10);
  EXPECT_EQ(d().activar_notificacion, "NO");
  t.advance(100);
  // The lists asked for the "SI" land after the "NO": they subscribe nothing.
  EXPECT_TRUE(t.trt.push.topics.empty()) << ::testing::PrintToString(t.trt.push.topics);
}

TEST_F(NotificationsTest, AHomeWithMoreDevicesThanTheBoundSubscribesTheBound) {
  // Ten devices more than the bound, named T1, T2 and so on in list order. The other two types
  // answer with empty lists, so the thermostats alone fill the topics.
  std::vector<ThermostatRow> many(PushTopics::kMaxTopics + 10);
  for (size_t k = 0; k < many.size(); ++k) many[k].id = "T" + std::to_string(k + 1);
  // Opens with the first device only; the long list is scripted afterwards, for the switch to
  // fetch.
  fromThermostat(many[0]);
  thermostatsReplyWith(many);
  blindsReplyWith({});
  meters({});
  ASSERT_TRUE(tapTab("Otros"));
  tapSwitch(3);
  EXPECT_EQ(t.trt.push.topics.size(), PushTopics::kMaxTopics);
  EXPECT_TRUE(t.trt.push.topics.count("T1"));
}

TEST_F(SettingsTest, BlindsEnviarWithTheModeFlagOnly) {
  fromBlinds();
  ASSERT_TRUE(tapTab("Persiana"));
  // A thermostat's values left in the shared state stay off the blinds' record.
  d().histe = "2";
  ASSERT_TRUE(touchText("Enviar"));
  EXPECT_EQ(sentRecords(), std::vector<std::string>{",SI,,,,,,,,,,,,,,"});
  EXPECT_NE(t.requests(kPublish).back().find("topic=P1%2Festado"), std::string::npos);
}

TEST_F(SettingsTest, ActivationNeedsANameAndStartsOnce) {
  fromThermostat();
  ASSERT_TRUE(tapTab("Otros"));
  EXPECT_EQ(d().boton_act, "NO");
  // The one field is where the name is typed. It is still empty, so the first tap must bring up
  // the notice and send nothing.
  ASSERT_EQ(t.trt.fields.size(), 1u);
  tapSwitch(4);
  EXPECT_TRUE(shows("Introduzca el Nombre"));
  EXPECT_TRUE(sentRecords().empty());
  closeNotice();

  // A name that needs encoding: a bare & would end the men parameter in the URL, and ñ has to
  // travel as its two UTF-8 bytes, %C3%B1.
  t.trt.fields.setText(t.trt.fields.inReadingOrder()[0], "Baño & ñ");
  t.http().reply(kPublish, "#");
  tapSwitch(4);
  EXPECT_EQ(d().boton_act, "SI");
  EXPECT_EQ(switchImage(4), kOn);
  ASSERT_EQ(t.requests(kPublish).size(), 1u);
  EXPECT_EQ(t.requests(kPublish)[0],
            "https://service.test/zelvo/php/publiestado_up.php/?user=ana&pass=secreta&topic=T1%2Festado"
            "&men=A%2CBa%C3%B1o%20%26%20%C3%B1%2C%2C%2C%2C%2C%2C");
  EXPECT_TRUE(shows("Activacion Automatica"));
  closeNotice();
  // Started: it cannot be turned off in this drawing, and it asks for the name.
  tapSwitch(4);
  EXPECT_EQ(t.requests(kPublish).size(), 1u);
  EXPECT_TRUE(shows("Introduzca el Nombre"));
  EXPECT_EQ(switchImage(4), kOn);
  // Drawn again: off.
  ASSERT_TRUE(tapTab("Otros"));
  EXPECT_EQ(d().boton_act, "NO");
  EXPECT_EQ(switchImage(4), kOff);
}

TEST_F(SettingsTest, MeterEnviarSendsTheMonthlyTarget) {
  t.http().reply("cambiar_consumo_mensual.php", "#");
  fromMeter("1975");
  // The step up brings 1975 to 2000, and the coarse and fine steps down together take off 75,
  // which leaves the 1925 that is shown and sent.
  up();
  EXPECT_EQ(d().tempsel, 2000);
  down();
  fineDown();
  EXPECT_TRUE(shows("1925"));
  t.advance(600);
  ASSERT_TRUE(touchText("Enviar"));
  t.advance(50);
  // The target goes to its own service address and not through the publish call, so sentRecords
  // stays empty below.
  const auto sent = t.requests("cambiar_consumo_mensual.php");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(
      sent[0],
      "https://service.test/zelvo/php/cambiar_consumo_mensual.php/?idzelvo=M1&consumo=1925&user=ana&newpass=secreta");
  EXPECT_TRUE(shows(" mensual maximo a: 1925 Kw"));
  EXPECT_TRUE(sentRecords().empty());
}

TEST_F(SettingsTest, BlindsCalibrationStepsOnTheClock) {
  fromBlinds();
  ASSERT_TRUE(tapTab("Calibrar"));
  // The tab was drawn by the block check 50 ms ago; its first check, 750 ms after
  // the drawing, takes step 1.
  t.advance(650);
  // 50 ms and 650 ms make 700, still short of 750. The next 100 ms cross it, and the first word
  // goes out.
  EXPECT_TRUE(plainRecords().empty());
  EXPECT_FALSE(t.hasText("Calibracion"));
  t.advance(100);
  EXPECT_EQ(plainRecords(), std::vector<std::string>{"cini"});
  EXPECT_TRUE(shows("Calibracion de Persiana"));
  EXPECT_TRUE(shows("La persiana emperazá a subir ... "));
  // Unanswered, it waits.
  t.advance(750 * 4);
  EXPECT_EQ(plainRecords().size(), 1u);

  // One row for each OK: the word sent in answer to it, then the title and line of the notice that
  // follows.
  const struct {
    const char* word;
    const char* title;
    const char* line;
  } steps[] = {{"cbaj", "Calibracion en marcha", "La persiana empezará a bajar ..."},
               {"csub", "Calibracion en marcha ....", "La persiana empezará a subir ..."},
               {"cfin", "Calibracion finalizada", "Proceso terminado"}};
  std::vector<std::string> expected = {"cini"};
  for (const auto& s : steps) {
    ASSERT_TRUE(touchText(" OK")) << s.word;
    // The touch only stores the answer. The next check reads it, clears it and takes the step, so
    // nothing is sent until the clock moves.
    EXPECT_EQ(d().respuesta, "SI");
    t.advance(750);
    EXPECT_FALSE(d().respuesta) << "the check clears the answer";
    // The full list is compared at each turn, so a word sent twice or out of order fails at the
    // step where it happens.
    expected.push_back(s.word);
    EXPECT_EQ(plainRecords(), expected);
    EXPECT_TRUE(shows(s.title)) << s.title;
    EXPECT_TRUE(shows(s.line)) << s.line;
  }
  // The last notice has the closing text in place of a question, and no step is left to wait for
  // an answer.
  EXPECT_TRUE(shows(" Pulse para cerrar"));
  EXPECT_FALSE(ajustes().calibrationSequence().running());
  t.advance(750 * 4);
  EXPECT_EQ(plainRecords().size(), 4u);
  EXPECT_EQ(t.requests(kPublish).back(),
            "https://service.test/zelvo/php/publiestado_up.php/?user=ana&pass=secreta&topic=P1%2Festado&men=cfin");
}

TEST_F(SettingsTest, LeavingMidSequenceCancelsAndAVisitStartsAgain) {
  fromBlinds();
  ASSERT_TRUE(tapTab("Calibrar"));
  t.advance(750);
  ASSERT_TRUE(touchText(" OK"));
  t.advance(750);
  ASSERT_EQ(plainRecords(), (std::vector<std::string>{"cini", "cbaj"}));
  // Leaves while the second question is still unanswered, the point where a check left behind
  // could go on sending.
  ASSERT_TRUE(tapTab("Otros"));
  EXPECT_FALSE(ajustes().calibrationSequence().running());
  EXPECT_FALSE(t.hasText("Calibracion")) << "its question goes with the tab";
  t.advance(750 * 4);
  EXPECT_EQ(plainRecords().size(), 2u);

  ASSERT_TRUE(tapTab("Calibrar"));
  t.advance(750);
  // The second "cini" shows that a new visit begins at step 1 and does not resume after "cbaj".
  EXPECT_EQ(plainRecords(), (std::vector<std::string>{"cini", "cbaj", "cini"}));
  EXPECT_TRUE(shows("Calibracion de Persiana"));

  // Leaving the screen by the bar cancels it too.
  ASSERT_TRUE(t.tapText("Viviendas"));
  t.advance(750 * 4);
  EXPECT_EQ(plainRecords().size(), 3u);
}

TEST_F(SettingsTest, ReplacedCalibrationNoticeComesBackWithoutResending) {
  fromBlinds();
  ASSERT_TRUE(tapTab("Calibrar"));
  t.advance(750);
  ASSERT_EQ(plainRecords().size(), 1u);
  // Another notice (a push notification, a late reply) takes its place.
  t.app->notices->aviso(NoticeDesc{.title = "Notificacion Recibida", .lines = {"La persiana", "", "", " ", " "}});
  // A check passes while the other notice is up. It must neither draw the question over it nor
  // take its presence as an answer.
  t.advance(750);
  EXPECT_TRUE(shows("Notificacion Recibida"));
  EXPECT_FALSE(shows("Calibracion de Persiana"));
  ASSERT_TRUE(touchText(" Pulse para cerrar"));
  // With the screen free again, the next check puts the current step's question back. The word was
  // sent when the step was taken, so the count stays at 1.
  t.advance(750);
  EXPECT_TRUE(shows("Calibracion de Persiana"));
  EXPECT_EQ(plainRecords().size(), 1u);
  ASSERT_TRUE(touchText(" OK"));
  t.advance(750);
  EXPECT_EQ(plainRecords(), (std::vector<std::string>{"cini", "cbaj"}));
}

TEST_F(SettingsTest, MeterCalibrationAsksThenSetsTheZero) {
  fromMeter();
  ASSERT_TRUE(tapTab("Calibrar"));
  t.advance(750);
  EXPECT_TRUE(shows("Calibracion de Consumo"));
  EXPECT_TRUE(shows("  Pulse OK, cuando crea que el  "));
  EXPECT_TRUE(plainRecords().empty()) << "the first step sends nothing";
  // This sequence has two steps: a question that sends nothing, then "c0", sent by the check that
  // finds the answer. That same check ends the sequence.
  ASSERT_TRUE(touchText(" OK"));
  t.advance(750);
  EXPECT_EQ(plainRecords(), std::vector<std::string>{"c0"});
  EXPECT_TRUE(shows("Calibracion finalizada"));
  EXPECT_FALSE(ajustes().calibrationSequence().running());
}

TEST_F(SettingsTest, NothingPilesUpOverAHundredTabSwitches) {
  fromThermostat();
  const char* tabs[] = {"Temperatura", "Diseño", "Otros"};
  // The counts are taken on Otros, the tab with the name field. The loop's last turn is i = 98 and
  // 98 % 3 is 2, so it ends on Otros too and the counts can be compared.
  ASSERT_TRUE(tapTab("Otros"));
  const size_t objects = t.trt.scene->objectCount(), timers = t.trt.timers->size(), fields = t.trt.fields.size();
  EXPECT_EQ(fields, 1u);
  for (int i = 0; i < 99; ++i) ASSERT_TRUE(tapTab(tabs[i % 3])) << i;
  EXPECT_EQ(d().tipo_ajuste, "otros");
  EXPECT_EQ(t.trt.scene->objectCount(), objects);
  EXPECT_EQ(t.trt.timers->size(), timers);
  EXPECT_EQ(t.trt.fields.size(), fields);

  // The blinds' calibration tab, switched to and fro, leaves one check at most.
  fromBlinds();
  const size_t before = t.trt.timers->size();
  // The last turn, i = 99, is odd and ends on Otros, so the timer of the calibration check must be
  // gone by then.
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(tapTab(i % 2 ? "Otros" : "Calibrar"));
  EXPECT_EQ(t.trt.timers->size(), before);
  ajustes().borrarescenaprincipal();
  EXPECT_EQ(t.trt.fields.size(), 0u);
  EXPECT_FALSE(ajustes().calibrationSequence().running());
}

TEST_F(SettingsTest, TearDownRemovesTheNameFieldAndEveryCheck) {
  fromThermostat();
  ASSERT_TRUE(tapTab("Otros"));
  ASSERT_EQ(t.trt.fields.size(), 1u);
  const size_t timersBuilt = t.trt.timers->size();
  ajustes().borrarescenaprincipal();
  // The second call checks that tearing down a screen already torn down does no harm.
  ajustes().borrarescenaprincipal();
  EXPECT_EQ(t.trt.fields.size(), 0u);
  EXPECT_FALSE(shows(" Modo Noche:  "));
  EXPECT_LE(t.trt.timers->size(), timersBuilt);
}

}  // namespace
}  // namespace zelvo::test
