// A change the device does not take gets a line after three steady polls, and a
// screen whose polling stopped asks again slowly (30 s, 60 s, then every 2 min) and
// comes back by itself once the service answers; a touch on its problem line asks
// at once.
#include <functional>

#include <gtest/gtest.h>

#include "core/Notices.h"
#include "core/Palette.h"
#include "screens/device/DeviceScreenFixture.h"
#include "service/Registration.h"

namespace zelvo::test {
namespace {

using WaitingTest = DeviceScreenTest;

constexpr const char* kNoAnswer = "Sin respuesta del dispositivo";
// The steady polling period in milliseconds. The waits below are multiples of it and have to
// follow if the screens change their pace.
constexpr int64_t kPoll = 6500;

ThermostatRow livingRoom(const std::string& tempsel = "22", const std::string& modo = "MANUAL") {
  ThermostatRow r;
  r.tempsel = tempsel;
  r.modo = modo;
  r.lastDataDate = "202612240000";  // connected through the long waits below
  return r;
}

// The other fields come from the ShortRow defaults, among them the zone "Cocina" that a later test
// looks for.
ShortRow blindsRow(const std::string& target) {
  ShortRow r;
  r.targetText = target;
  r.lastDataDate = "202612240000";
  return r;
}

// One walk serves three kinds of change: each case opens its screen, makes a change and later lets
// the device report it. The line is a notice to the user only, and the change stays pending behind
// it.
TEST_F(WaitingTest, AChangeNotTakenForThreeStepsShowsALineUntilTheDeviceConfirms) {
  struct Case {
    const char* name;
    std::function<void(WaitingTest&)> open;     // the screen with the device's old value
    std::function<void(WaitingTest&)> change;   // the user's change
    std::function<void(WaitingTest&)> confirm;  // the device reports the change
  } cases[] = {
      {"thermostat target", [](WaitingTest& w) { w.thermostatsReplyWith({livingRoom("22")}), w.openThermostat(); },
       [](WaitingTest& w) { ASSERT_TRUE(w.touchText("+0.5")); },
       [](WaitingTest& w) { w.thermostatsReplyWith({livingRoom("22.5")}); }},
      {"thermostat mode", [](WaitingTest& w) { w.thermostatsReplyWith({livingRoom("22")}), w.openThermostat(); },
       [](WaitingTest& w) { ASSERT_TRUE(w.touchText("Automatico")); },
       [](WaitingTest& w) { w.thermostatsReplyWith({livingRoom("22", "ZELVO")}); }},
      {"blinds target", [](WaitingTest& w) { w.blindsReplyWith({blindsRow("40")}), w.openBlinds(); },
       [](WaitingTest& w) {
         // The buttons are one image, so the tap is placed by offset from its corner. It asks for
         // the step from 40 to 50 that the confirming row reports.
         for (const auto& c : w.t.trt.scene->drawList())
           if (c.kind == rt::DrawKind::Image && c.image == "images/botones_persi.png") w.t.tap(c.x + 50, c.y + 20);
       },
       [](WaitingTest& w) { w.blindsReplyWith({blindsRow("50")}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.open(*this);
    c.change(*this);
    // A target raises one of these two flags and a mode the other, so the sum is 1 in each case
    // and returns to 0 on confirmation.
    ASSERT_EQ(g().cambiando_temp + d().cargando_modo, 1) << "one change pending";
    t.advance(2 * kPoll);
    EXPECT_FALSE(shows(kNoAnswer)) << "two polls are not enough";
    t.advance(kPoll);
    EXPECT_TRUE(shows(kNoAnswer)) << "the third poll without the confirmation";
    EXPECT_EQ(g().cambiando_temp + d().cargando_modo, 1) << "the change stays pending";
    t.advance(kPoll * 3);
    EXPECT_TRUE(shows(kNoAnswer)) << "it stays while the device says nothing";

    c.confirm(*this);
    t.advance(kPoll);
    EXPECT_FALSE(shows(kNoAnswer));
    EXPECT_EQ(g().cambiando_temp + d().cargando_modo, 0);
    // Four more polls are one more than the line needs to appear, so a count still running after
    // the confirmation would bring it back.
    t.advance(kPoll * 4);
    EXPECT_FALSE(shows(kNoAnswer));
    // A case does not say which screen it opened, so both are torn down before the next one.
    thermostatScreen().borrarescenaprincipal();
    blindsScreen().borrarescenaprincipal();
  }
}

// After the change went out the device reports again, with another value: the line
// says what it reports instead of "Sin respuesta del dispositivo", and the change
// stays pending. A device that says nothing keeps the present line.
TEST_F(WaitingTest, ADeviceThatAnswersAnotherValueIsToldFromSilence) {
  struct Case {
    const char* name;
    std::function<void(WaitingTest&)> open;
    std::function<void(WaitingTest&)> change;
    std::function<void(WaitingTest&)> answer;  // what the device reports after the change
    const char* line;
  } cases[] = {
      {"thermostat, set at the device",
       [](WaitingTest& w) { w.thermostatsReplyWith({livingRoom("22")}), w.openThermostat(); },
       [](WaitingTest& w) { ASSERT_TRUE(w.touchText("+0.5")); },
       [](WaitingTest& w) {
         ThermostatRow r = livingRoom("23");
         r.fecha = "20261223 10:00:30";
         w.thermostatsReplyWith({r});
       },
       "El dispositivo indica 23º"},
      {"thermostat, hundredths", [](WaitingTest& w) { w.thermostatsReplyWith({livingRoom("22")}), w.openThermostat(); },
       [](WaitingTest& w) { ASSERT_TRUE(w.touchText("+0.5")); },
       [](WaitingTest& w) {
         ThermostatRow r = livingRoom("21.75");
         r.fecha = "20261223 10:00:30";
         w.thermostatsReplyWith({r});
       },
       "El dispositivo indica 21.75º"},
      {"thermostat, silent", [](WaitingTest& w) { w.thermostatsReplyWith({livingRoom("22")}), w.openThermostat(); },
       [](WaitingTest& w) { ASSERT_TRUE(w.touchText("+0.5")); }, [](WaitingTest&) {}, kNoAnswer},
      {"thermostat mode", [](WaitingTest& w) { w.thermostatsReplyWith({livingRoom("22")}), w.openThermostat(); },
       [](WaitingTest& w) { ASSERT_TRUE(w.touchText("Automatico")); },
       [](WaitingTest& w) {
         ThermostatRow r = livingRoom("22", "OFF");
         r.fecha = "20261223 10:00:30";
         w.thermostatsReplyWith({r});
       },
       "El dispositivo indica OFF"},
      {"blinds target", [](WaitingTest& w) { w.blindsReplyWith({blindsRow("40")}), w.openBlinds(); },
       [](WaitingTest& w) {
         for (const auto& c : w.t.trt.scene->drawList())
           if (c.kind == rt::DrawKind::Image && c.image == "images/botones_persi.png") w.t.tap(c.x + 50, c.y + 20);
       },
       [](WaitingTest& w) {
         ShortRow r = blindsRow("70");
         r.fecha = "20261223 10:00:30";
         w.blindsReplyWith({r});
       },
       "El dispositivo indica 70%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.open(*this);
    c.change(*this);
    t.advance(1500);  // the target is sent
    c.answer(*this);
    t.advance(3 * kPoll);
    EXPECT_TRUE(shows(c.line)) << t.allText();
    if (std::string(c.line) != kNoAnswer) EXPECT_FALSE(shows(kNoAnswer));
    EXPECT_EQ(g().cambiando_temp + d().cargando_modo, 1) << "the change stays pending";
    thermostatScreen().borrarescenaprincipal();
    blindsScreen().borrarescenaprincipal();
  }
}

// The second press starts the count of polls again: four polls after the first press there is
// still no line, and it comes with the third poll after the second press.
TEST_F(WaitingTest, ANewPressWaitsAnew) {
  thermostatsReplyWith({livingRoom("22")});
  openThermostat();
  ASSERT_TRUE(touchText("+0.5"));
  t.advance(2 * kPoll);
  ASSERT_TRUE(touchText("+0.5"));
  t.advance(2 * kPoll);
  EXPECT_FALSE(shows(kNoAnswer));
  t.advance(kPoll);
  EXPECT_TRUE(shows(kNoAnswer));
  // The second step builds on the pending 22.5, not on the reported 22, and so gives 23.
  EXPECT_DOUBLE_EQ(d().nuevo_tempsel, 23);
}

// The clock times of the thermostat status requests sent from now on.
struct AskTimes {
  // Only requests made after construction count. The recorded requests must not be cleared while
  // this object is in use, since more() subtracts unsigned numbers and would wrap round.
  explicit AskTimes(TestApp& t) : t_(t), seen_(t.requests(kThermostatStatus).size()) {}
  size_t more() const { return t_.requests(kThermostatStatus).size() - seen_; }
  TestApp& t_;
  size_t seen_;
};

TEST_F(WaitingTest, AStoppedThermostatAsksAtASlowDoublingPaceAndComesBack) {
  t.http().reply(kThermostatStatus, "&");
  thermostatScreen().escenaprincipal();
  // The sixteenth quick tick falls at 4400 ms, so the screen has been stopped for 50 ms when the
  // slow pace is measured.
  t.advance(16 * 275 + 50);
  ASSERT_TRUE(shows("No hay Dispos. Asociados")) << "the 16-tick rule holds";
  ASSERT_FALSE(dev().reloj_repeticion.active());
  AskTimes asks(t);
  // 30 s, then 60 s, then every 2 minutes.
  struct Step {
    int64_t ms;
    size_t asked;
  } steps[] = {{29900, 0}, {200, 1}, {59800, 1}, {200, 2}, {119800, 2}, {200, 3}, {119800, 3}, {200, 4}};
  // Added up, the steps check just before and just after 30, 90, 210 and 330 seconds: waits of 30,
  // 60, 120 and again 120 seconds, so the doubling ends at two minutes.
  for (const Step& s : steps) {
    t.advance(s.ms);
    EXPECT_EQ(asks.more(), s.asked);
  }
  EXPECT_FALSE(dev().reloj_repeticion.active()) << "no reply with data yet";
  EXPECT_TRUE(t.hasDrawnText("No hay datos Registrados")) << "the problem line stays";

  thermostatsReplyWith({livingRoom()});
  // The next request is up to two minutes away, and the extra second leaves time for the reply to
  // arrive and be drawn.
  t.advance(120000 + 1000);
  EXPECT_TRUE(dev().reloj_repeticion.active()) << "polling runs again";
  EXPECT_TRUE(shows("Termostato Conectado a Internet "));
  EXPECT_TRUE(shows("Salon"));
  EXPECT_FALSE(shows("No hay Dispos. Asociados")) << "the question no longer holds";
  EXPECT_FALSE(t.hasDrawnText("No hay datos Registrados"));
  EXPECT_FALSE(dev().retryTimer.active());
}

TEST_F(WaitingTest, ATouchOnTheProblemLineAsksAtOnce) {
  t.http().reply(kThermostatStatus, "&");
  thermostatScreen().escenaprincipal();
  t.advance(16 * 275 + 50);
  // The question has to be closed first, so that the touches below reach the problem line under
  // it.
  ASSERT_TRUE(answerNotice("NO"));
  t.advance(1000);
  AskTimes asks(t);
  ASSERT_TRUE(touchText("No hay datos Registrados"));
  // The clock has not moved since the touch, so this request comes from the touch and not from a
  // timer.
  EXPECT_EQ(asks.more(), 1u);
  t.advance(150);
  ASSERT_TRUE(touchText("No hay datos Registrados"));
  EXPECT_EQ(asks.more(), 2u) << "each touch asks";
  thermostatsReplyWith({livingRoom()});
  t.advance(150);
  ASSERT_TRUE(touchText("No hay datos Registrados"));
  // One second is far below the 30 seconds of the first slow request, so it is the touch that
  // brings the screen back.
  t.advance(1000);
  EXPECT_TRUE(shows("Salon"));
  EXPECT_TRUE(dev().reloj_repeticion.active());
}

TEST_F(WaitingTest, AnOutageUnderShownDataEndsByItself) {
  thermostatsReplyWith({livingRoom()});
  openThermostat();
  t.http().fail(kThermostatStatus);
  // The first failed poll opens the no-connection notice; 16 ticks under it follow.
  t.advance(17 * kPoll);
  ASSERT_FALSE(dev().reloj_repeticion.active()) << "the no-connection notice held 16 ticks";
  EXPECT_TRUE(t.hasDrawnText("No hay datos Registrados")) << "a problem line over the old data";
  thermostatsReplyWith({livingRoom("24")});
  // Just over 30 seconds, enough for the first slow request. Its reply restarts polling without a
  // touch or an answer from the user.
  t.advance(31000);
  EXPECT_TRUE(dev().reloj_repeticion.active());
  EXPECT_FALSE(t.hasDrawnText("No hay datos Registrados")) << t.allText();
  EXPECT_TRUE(shows("24")) << "the new data is drawn";
}

// The service drops every connection for a while, then answers with a new room
// temperature. The no-connection notice goes at the first good reply and the reply
// is drawn at once; the connection line is greyed while the service is out of reach.
TEST_F(WaitingTest, AnOutageEndsAtTheFirstGoodReply) {
  const std::string line = "Termostato Conectado a Internet ";
  struct Case {
    const char* name;
    int64_t outageMs;
  } cases[] = {{"10 s", 10000}, {"70 s", 70000}, {"90 s", 90000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    thermostatsReplyWith({livingRoom()});
    openThermostat();
    ASSERT_TRUE(shows("21"));
    ASSERT_EQ(drawCommandOf(line)->fill, palette::kOk);
    t.http().fail(kThermostatStatus);
    t.advance(kPoll);
    ASSERT_TRUE(shows("Sin Conexion a Internet"));
    auto stale = drawCommandOf(line);
    ASSERT_TRUE(stale) << "the words stay as they were";
    EXPECT_EQ(stale->fill, palette::kPending) << "greyed while the service cannot be reached";
    EXPECT_EQ(drawCommandOf(" Ult. Act.: 09:58:00")->fill, palette::kPending);
    t.advance(c.outageMs - kPoll);

    ThermostatRow back = livingRoom();
    back.temperatura = "24.5";
    back.fecha = "20261223 10:01:00";
    thermostatsReplyWith({back});
    const size_t asked = sentCount(kThermostatStatus);
    // The next tick's request is the first the service answers.
    for (int64_t waited = 0; sentCount(kThermostatStatus) == asked && waited <= kPoll; waited += 100) t.advance(100);
    ASSERT_GT(sentCount(kThermostatStatus), asked);
    EXPECT_FALSE(shows("Sin Conexion a Internet")) << "the notice goes by itself";
    EXPECT_TRUE(shows("24")) << "the reply is drawn at once: " << t.allText();
    EXPECT_TRUE(shows(" Ult. Act.: 10:01:00"));
    EXPECT_EQ(drawCommandOf(line)->fill, palette::kOk);
    EXPECT_EQ(d().aviso_mostrado, "NO");

    t.advance(20 * kPoll);
    EXPECT_TRUE(dev().reloj_repeticion.active()) << "no give-up after a short outage";
    EXPECT_FALSE(shows("No hay Dispos. Asociados"));
    thermostatScreen().borrarescenaprincipal();
  }
}

// Past the sixteen ticks the question stays the Part's; the slow asking closes it.
TEST_F(WaitingTest, ALongOutageEndsThroughTheSlowAsking) {
  thermostatsReplyWith({livingRoom()});
  openThermostat();
  t.http().fail(kThermostatStatus);
  t.advance(17 * kPoll);
  ASSERT_FALSE(dev().reloj_repeticion.active()) << "sixteen ticks without data stop polling";
  // The question, or the no-connection notice of the failed ask that followed it.
  ASSERT_TRUE(shows("No hay Dispos. Asociados") || shows("Sin Conexion a Internet"));
  EXPECT_EQ(drawCommandOf("Termostato Conectado a Internet ")->fill, palette::kPending);
  thermostatsReplyWith({livingRoom("23")});
  t.advance(31000);
  EXPECT_FALSE(shows("No hay Dispos. Asociados"));
  EXPECT_FALSE(shows("Sin Conexion a Internet"));
  EXPECT_TRUE(dev().reloj_repeticion.active());
  EXPECT_TRUE(shows("23"));
  EXPECT_EQ(drawCommandOf("Termostato Conectado a Internet ")->fill, palette::kOk);
}

// The blinds and meter polls raise no notice; their connection line is greyed all the same.
TEST_F(WaitingTest, TheOtherScreensGreyTheirLineWhileTheServiceIsOut) {
  ShortRow meter = blindsRow("300");
  meter.id = "M1";
  meter.typeCode = "CONSU";
  struct Case {
    const char* name;
    const char* path;
    const char* line;
    ShortRow row;
    std::function<void(WaitingTest&)> open;
  } cases[] = {
      {"blinds", kBlindsStatus, "Sistema Conectado a Internet ", blindsRow("40"),
       [](WaitingTest& w) { w.openBlinds(); }},
      {"meter", kMeterStatus, "Medidor de Corriente Conectado a Internet ", meter,
       [](WaitingTest& w) { w.openMeter(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t.http().reply(c.path, shortRowsReply({c.row}));
    c.open(*this);
    ASSERT_EQ(drawCommandOf(c.line)->fill, palette::kOk);
    t.http().fail(c.path);
    t.advance(kPoll);
    EXPECT_FALSE(shows("Sin Conexion a Internet"));
    EXPECT_EQ(drawCommandOf(c.line)->fill, palette::kPending);
    t.advance(kPoll);
    EXPECT_EQ(drawCommandOf(c.line)->fill, palette::kPending) << "the tick's redraw keeps it greyed";
    t.http().reply(c.path, shortRowsReply({c.row}));
    t.advance(kPoll);
    EXPECT_EQ(drawCommandOf(c.line)->fill, palette::kOk);
    thermostatScreen().borrarescenaprincipal();
    blindsScreen().borrarescenaprincipal();
    medidor().borrarescenaprincipal();
  }
}

// A notice opened over a screen still loading holds it; once the notice closes, the
// data already received is drawn at once rather than at the next steady poll. (A
// device registered just now stops the quick polls: the loading line then stayed
// up to a steady period after the notice closed.)
TEST_F(WaitingTest, DataHeldBehindANoticeShowsAsSoonAsItCloses) {
  t.http().hang("insertar_desde_app_hash.php");
  t.app->registration->registerDevice(RegistrationDesc{"ana", "secreta", "T9", "Nuevo"}, [] {});
  ASSERT_TRUE(t.app->registration->registeredRecently());
  thermostatsReplyWith({livingRoom()});
  thermostatScreen().escenaprincipal();
  NoticeDesc desc;
  desc.title = "Aviso de prueba";
  t.app->notices->aviso(desc);
  t.advance(16 * 275 + 500);
  ASSERT_FALSE(dev().primera_vez_reloj_repeticion.active()) << "only the steady poll runs";
  ASSERT_TRUE(t.hasDrawnText("  Cargando Vivienda....  ana"));
  t.app->notices->dismiss();
  t.advance(300);
  EXPECT_TRUE(shows("Salon")) << t.allText();
  EXPECT_FALSE(t.hasDrawnText("  Cargando Vivienda....  ana"));
}

TEST_F(WaitingTest, ANoticeLeftOpenKeepsTheSlowPaceUntilItCloses) {
  thermostatsReplyWith({livingRoom()});
  openThermostat();
  NoticeDesc desc;
  desc.title = "Aviso de prueba";
  t.app->notices->aviso(desc);
  t.advance(16 * kPoll);
  ASSERT_FALSE(dev().reloj_repeticion.active());
  // The question replaced the notice; another notice comes over it.
  t.app->notices->aviso(desc);
  // The first slow request, at 30 seconds, does get data, but a reply under an open notice does
  // not restart polling. The slow pace simply goes on.
  t.advance(31000);
  EXPECT_FALSE(dev().reloj_repeticion.active()) << "an answer under an open notice keeps the stop";
  t.app->notices->dismiss();
  // The second slow request comes 60 seconds after the first, and with the notice gone its reply
  // restarts the steady polling.
  t.advance(60000);
  EXPECT_TRUE(dev().reloj_repeticion.active());
}

TEST_F(WaitingTest, StoppedBlindsAskSlowlyWithoutAskingTheQuestionAgain) {
  t.http().reply(kBlindsStatus, "&");
  blindsScreen().escenaprincipal();
  // The blinds stop on their first empty replies, within 300 ms, where the thermostat screen takes
  // sixteen ticks.
  t.advance(300);
  ASSERT_TRUE(shows("No hay Zelvo Asociado"));
  ASSERT_TRUE(answerNotice("NO"));
  t.advance(1000);
  const size_t before = sentCount(kBlindsStatus);
  // This covers the requests 30 and 90 seconds after the stop. Both come back empty, and neither
  // may open the question again once it has been answered.
  t.advance(30000 + 60000);
  EXPECT_EQ(sentCount(kBlindsStatus), before + 2);
  EXPECT_FALSE(shows("No hay Zelvo Asociado"));
  blindsReplyWith({blindsRow("40")});
  t.advance(120000);
  EXPECT_TRUE(dev().reloj_repeticion.active());
  EXPECT_TRUE(shows("Cocina"));
  EXPECT_TRUE(shows("Sistema Conectado a Internet "));
}

TEST_F(WaitingTest, LeavingTheScreenEndsTheSlowAsking) {
  t.http().reply(kThermostatStatus, "&");
  thermostatScreen().escenaprincipal();
  t.advance(16 * 275 + 50);
  // The slow timer has to be running here, or the check after the tear-down would prove nothing.
  ASSERT_TRUE(dev().retryTimer.active());
  thermostatScreen().borrarescenaprincipal();
  EXPECT_FALSE(dev().retryTimer.active());
  const size_t before = sentCount(kThermostatStatus);
  // Five minutes would hold the slow requests at 30, 90 and 210 seconds if the timer had survived
  // the tear-down.
  t.advance(300000);
  EXPECT_EQ(sentCount(kThermostatStatus), before);
}

}  // namespace
}  // namespace zelvo::test
