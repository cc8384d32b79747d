// The blinds screen: slats by opening, the step bar and its range, the pending
// target of 0, modes with an inert "SemiAuto", its device list, and polling with
// no tick limit in any orientation.
#include <gtest/gtest.h>

#include "core/Palette.h"
#include "screens/device/DeviceScreenFixture.h"
#include "service/Registration.h"

namespace zelvo::test {
namespace {

// Drives the blinds screen against scripted server replies: a test sets the rows, opens the
// screen, taps what is drawn and then checks the draw list, the shared data and the recorded
// requests. Delayed work such as sending a step or polling runs only as the test advances the
// clock, so the order of taps and advances matters. Loops that reopen the screen take the old
// scene down first.
struct BlindsTest : DeviceScreenTest {
  explicit BlindsTest(const rt::TestRuntimeOptions& o = {}) : DeviceScreenTest(o) {}

  // Id and zone keep the defaults of ShortRow, which the tests rely on as "P1" and "Cocina"; a
  // second device needs its own id.
  ShortRow blindsRow(const std::string& opening, const std::string& target, const std::string& modo = "MANUAL") {
    ShortRow r;
    r.valueText = opening;
    r.targetText = target;
    r.modo = modo;
    return r;
  }
  // Taps band `i` (0 top: +10, +25, -25, -10) of the step bar.
  void tapStep(int i) {
    // Looks the bar up in the current draw list, so the tap follows it wherever the layout puts
    // it.
    for (const auto& c : t.trt.scene->drawList())
      if (c.kind == rt::DrawKind::Image && c.image == "images/botones_persi.png") {
        // Aims at the middle of a quarter of the bar: with a height of 400, bands 0 to 3 are
        // tapped 50, 150, 250 and 350 below its top.
        t.tap(c.x + c.w / 2, c.y + c.h / 8 + float(i) * c.h / 4);
        t.advance(150);
        return;
      }
    ADD_FAILURE() << "no step bar";
  }
};

TEST_F(BlindsTest, SlatsFollowTheOpening) {
  struct Case {
    const char* opening;
    size_t slats;
  } cases[] = {{"0", 10}, {"44", 6}, {"45", 5}, {"100", 0}, {"73.4", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opening);
    blindsReplyWith({blindsRow(c.opening, "50")});
    openBlinds();
    EXPECT_EQ(imageCount("images/ventana.png"), 1u);
    EXPECT_EQ(imageCount("images/balda.png"), c.slats);
    // Without this the next opening could be counted together with the slats of the last one.
    blindsScreen().borrarescenaprincipal();
  }
}

TEST_F(BlindsTest, ShowsItsElements) {
  // The fractions show two different rules: the current opening is rounded, 44.6 to 45%, while the
  // target loses its decimals, 60.7 to 60%.
  blindsReplyWith({blindsRow("44.6", "60.7")});
  openBlinds();
  for (const char* text : {"Cocina", "Manual", "Automatico", "SemiAuto", "Apert. Actual", "Apert. Objetivo", "45%",
                           "60%", "Sistema Conectado a Internet ", " Ult. Act.: 09:58:00"})
    EXPECT_TRUE(shows(text)) << text;
  EXPECT_EQ(imageCount("images/botones_persi.png"), 1u);
  EXPECT_EQ(d().idzelvo, "P1");
}

// Steps start from the target, not from the opening, which is 40 in all cases. 95 + 10 stops at
// 100 and 10 - 25 at 0, while 40 + 25 and 40 - 10 go out as 65 and 30.
TEST_F(BlindsTest, StepsStayWithinNoughtToAHundred) {
  struct Case {
    const char* target;
    int band;
    const char* sent;
  } cases[] = {{"95", 0, ",SI,100"}, {"10", 2, ",SI,0"}, {"40", 1, ",SI,65"}, {"40", 3, ",SI,30"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.target) + " band " + std::to_string(c.band));
    // Forgets the previous case's requests, so the last record found below belongs to this one.
    t.http().clearRequests();
    blindsReplyWith({blindsRow("40", c.target)});
    openBlinds();
    tapStep(c.band);
    // A step is not looked for until this wait is over, unlike a mode change, whose request is
    // there right after the touch.
    t.advance(1100);
    const auto sent = sentRecords();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), c.sent);
    blindsScreen().borrarescenaprincipal();
  }
}

TEST_F(BlindsTest, ATargetGoesOnlyToTheControllerWhoseValueWasChanged) {
  // The first row keeps the id "P1" and the second the zone "Cocina", so the text tapped below is
  // that of P2.
  ShortRow livingRoom = blindsRow("40", "40");
  livingRoom.zona = "Salon";
  ShortRow kitchen = blindsRow("70", "70");
  kitchen.id = "P2";
  blindsReplyWith({livingRoom, kitchen});
  openBlinds();
  t.http().clearRequests();
  tapStep(0);  // +10
  auto row = textsEqual("Cocina");
  ASSERT_FALSE(row.empty());
  t.tap(row.back().x + 5, row.back().y + 5);
  // The other row was tapped while the change was still waiting to be sent, and P1 stays selected.
  EXPECT_EQ(d().idzelvo, "P1");
  t.advance(1100);
  // The message is URL-encoded: %2CSI%2C50 is ",SI,50", the 40 of P1 plus 10.
  EXPECT_EQ(t.requests("topic=P1%2Festado&men=%2CSI%2C50").size(), 1u);
  EXPECT_TRUE(t.requests("topic=P2").empty()) << ::testing::PrintToString(t.requests(kPublish));
}

// Zero doubles as the mark for no pending target. After 25 - 25 the screen shows 0% in the pending
// colour, yet the next +25 starts again from the reported 25 and gives 50; counting from the
// pending 0 would have given 25.
TEST_F(BlindsTest, PendingTargetOfNoughtCountsAsNone) {
  blindsReplyWith({blindsRow("25", "25")});
  openBlinds();
  tapStep(2);  // -25: 0 pending
  EXPECT_DOUBLE_EQ(d().nuevo_tempsel, 0);
  EXPECT_TRUE(shows("0%"));
  EXPECT_EQ(drawCommandOf("0%")->fill, palette::kPending);
  tapStep(1);  // +25 from the reported 25, not from 0
  EXPECT_DOUBLE_EQ(d().nuevo_tempsel, 50);
  t.advance(1100);
  EXPECT_EQ(sentRecords().back(), ",SI,50");
}

TEST_F(BlindsTest, AutomaticModeAsksBeforeAStepAndSemiAutoIgnoresThem) {
  blindsReplyWith({blindsRow("40", "40", "ZELVO")});
  openBlinds();
  tapStep(0);
  EXPECT_TRUE(shows("Cambiar de Modo"));
  // The step waits for the answer: only after "SI" does the pending target become 40 + 10.
  ASSERT_TRUE(answerNotice("SI"));
  t.advance(1000);
  EXPECT_DOUBLE_EQ(d().nuevo_tempsel, 50);
  blindsScreen().borrarescenaprincipal();

  // The first half may have sent records of its own, and the check at the end needs an empty list.
  t.http().clearRequests();
  blindsReplyWith({blindsRow("40", "40", "SEMI")});
  openBlinds();
  tapStep(0);
  t.advance(1100);
  EXPECT_FALSE(shows("Cambiar de Modo"));
  EXPECT_DOUBLE_EQ(d().nuevo_tempsel, 0);
  EXPECT_TRUE(sentRecords().empty()) << "same name as before: no wake-up either";
}

TEST_F(BlindsTest, ModesSendAtOnceAndSemiAutoOnlyShows) {
  // Opening and target differ on purpose: the ",SI,40" expected after "Manual" can then only come
  // from the opening, not from the target of 60.
  blindsReplyWith({blindsRow("40", "60", "SEMI")});
  openBlinds();
  t.http().clearRequests();
  ASSERT_TRUE(touchText("SemiAuto"));
  EXPECT_TRUE(sentRecords().empty());
  EXPECT_FALSE(dev().pintar_modo_timer.active());
  t.advance(150);
  ASSERT_TRUE(touchText("Manual"));
  EXPECT_EQ(sentRecords(), (std::vector<std::string>{",SI,40"})) << "the opening's whole part";
  EXPECT_TRUE(dev().pintar_modo_timer.active());
  t.advance(150);
  ASSERT_TRUE(touchText("Automatico"));
  EXPECT_EQ(sentRecords().back(), ",NO,");
  EXPECT_EQ(d().nuevo_modo, "ZELVO");
}

TEST_F(BlindsTest, ListSelectsAndAsksBorrarDispositivo) {
  ShortRow b = blindsRow("80", "100", "ZELVO");
  b.id = "P2";
  b.zona = "Terraza";
  blindsReplyWith({blindsRow("40", "40"), b});
  openBlinds();
  EXPECT_EQ(imageCount("images/titulo_central_zonas_persi.png"), 1u);
  // The first row has 40 for both values, so these two texts can only come from the second row.
  EXPECT_TRUE(shows("80%") && shows("100%"));
  auto row = textsEqual("Terraza");
  ASSERT_EQ(row.size(), 1u);
  const float y = row[0].y + row[0].h / 2;
  // Pressed but not yet released: the selection and its slats must change on the touch itself. An
  // opening of 80 leaves 2 slats.
  t.press(200, y);
  EXPECT_EQ(d().idzelvo, "P2");
  EXPECT_EQ(d().temperatura, "80");
  EXPECT_FALSE(d().nuevo_modo) << "the next reply sets it";
  EXPECT_EQ(imageCount("images/balda.png"), 2u) << "the slats of the selected controller at once";
  t.release(200, y);

  t.advance(200);
  // The swipe to the left across the row uncovers its "Eliminar" button.
  t.swipe(500, y, 300, y);
  ASSERT_TRUE(touchText("Eliminar"));
  EXPECT_TRUE(shows("Borrar Dispositivo"));
  EXPECT_TRUE(shows(" ¿Quiere Borrar Terraza"));
  ASSERT_TRUE(answerNotice("SI"));
  t.advance(1000);
  ASSERT_EQ(sentCount("borrar_zelvo_de_db.php"), 1u);
  // The request must name the row that was swiped, not the first device of the account.
  EXPECT_NE(t.requests("borrar_zelvo_de_db.php")[0].find("idzelvo=P2"), std::string::npos);
}

TEST_F(BlindsTest, KeepsAskingWithoutATickLimit) {
  t.http().fail(kBlindsStatus);  // each poll ends, so each tick may ask again
  blindsScreen().escenaprincipal();
  EXPECT_TRUE(shows("  Cargando Vivienda....  ana"));
  t.advance(10000);
  // More than 40 requests in 10 seconds means a new one at least every 250 ms on average.
  EXPECT_GT(sentCount(kBlindsStatus), 40u);
  EXPECT_TRUE(dev().primera_vez_reloj_repeticion.active());
  EXPECT_FALSE(shows("No hay Dispos. Asociados"));
}

TEST_F(BlindsTest, NoControllerInTheAccountShowsTheProblemLine) {
  // This reply stands for an account without any controller.
  t.http().reply(kBlindsStatus, "&");
  blindsScreen().escenaprincipal();
  t.advance(1000);
  EXPECT_TRUE(shows("No hay Zelvo Asociado"));
  EXPECT_TRUE(t.hasDrawnText("Usuario o Contraseña Erroneos ")) << "the loading line, under the question";
  EXPECT_FALSE(shows("  Cargando Vivienda....  ana"));
  EXPECT_FALSE(dev().loadingLineTimer.active()) << "nothing left to watch";
}

TEST_F(BlindsTest, NoControllerYetWhileADeviceIsBeingRegisteredIsWaitedFor) {
  t.http().reply(kBlindsStatus, "&");
  // Registered before the screen opens. With the same empty reply as in the test above, a
  // registration under way turns the problem notice into a waiting line.
  t.app->registration->registerDevice({"ana", "pw", "PS9", "Terraza"}, [] {});
  blindsScreen().escenaprincipal();
  t.advance(6500 * 3);
  EXPECT_FALSE(shows("No hay Zelvo Asociado"));
  EXPECT_TRUE(shows("Esperando a que el nuevo dispositivo se conecte..."));
  EXPECT_TRUE(dev().reloj_repeticion.active()) << "polling goes on";
  const size_t polls = sentCount(kBlindsStatus);
  t.advance(6500);
  // Exactly one more request in 6.5 seconds: while waiting, polling is much slower than during the
  // first load.
  EXPECT_EQ(sentCount(kBlindsStatus), polls + 1);
}

struct BlindsLandscapeTest : BlindsTest {
  // Static because it runs while the arguments for the base constructor are built, before the
  // fixture exists; the orientation has to be in the options from the start.
  static rt::TestRuntimeOptions landscape() {
    rt::TestRuntimeOptions o;
    o.device.orientation = rt::Orientation::LandscapeLeft;
    return o;
  }
  BlindsLandscapeTest() : BlindsTest(landscape()) {}
};

TEST_F(BlindsLandscapeTest, PollsInAnyOrientation) {
  blindsReplyWith({blindsRow("45", "45")});
  openBlinds();
  EXPECT_EQ(imageCount("images/balda.png"), 5u);
  EXPECT_TRUE(dev().reloj_repeticion.active());
}

}  // namespace
}  // namespace zelvo::test
