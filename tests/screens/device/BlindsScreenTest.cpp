// The blinds screen: slats by opening, the step bar and its range, the pending
// target of 0, modes with an inert "SemiAuto", its device list, and polling with
// no tick limit in any orientation.
#include <gtest/gtest.h>

#include "core/Palette.h"
#include "screens/device/DeviceScreenFixture.h"
#include "service/Registration.h"

namespace zelvo::test {
namespace {

struct BlindsTest : DeviceScreenTest {
  explicit BlindsTest(const rt::TestRuntimeOptions& o = {}) : DeviceScreenTest(o) {}

  Corto persiana(const std::string& opening, const std::string& target, const std::string& modo = "MANUAL") {
    Corto r;
    r.valor = opening;
    r.objetivo = target;
    r.modo = modo;
    return r;
  }
  // Taps band `i` (0 top: +10, +25, -25, -10) of the step bar.
  void paso(int i) {
    for (const auto& c : t.trt.scene->drawList())
      if (c.kind == rt::DrawKind::Image && c.image == "images/botones_persi.png") {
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
    persis({persiana(c.opening, "50")});
    abrirPersiana();
    EXPECT_EQ(imagenes("images/ventana.png"), 1u);
    EXPECT_EQ(imagenes("images/balda.png"), c.slats);
    persianas().borrarescenaprincipal();
  }
}

TEST_F(BlindsTest, ShowsItsElements) {
  persis({persiana("44.6", "60.7")});
  abrirPersiana();
  for (const char* text : {"Cocina", "Manual", "Automatico", "SemiAuto", "Apert. Actual", "Apert. Objetivo", "45%",
                           "60%", "Sistema Conectado a Internet ", " Ult. Act.: 09:58:00"})
    EXPECT_TRUE(muestra(text)) << text;
  EXPECT_EQ(imagenes("images/botones_persi.png"), 1u);
  EXPECT_EQ(d().idzelvo, "P1");
}

TEST_F(BlindsTest, StepsStayWithinNoughtToAHundred) {
  struct Case {
    const char* target;
    int band;
    const char* sent;
  } cases[] = {{"95", 0, ",SI,100"}, {"10", 2, ",SI,0"}, {"40", 1, ",SI,65"}, {"40", 3, ",SI,30"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.target) + " band " + std::to_string(c.band));
    t.http().clearRequests();
    persis({persiana("40", c.target)});
    abrirPersiana();
    paso(c.band);
    t.advance(1100);
    const auto sent = registrosEnviados();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), c.sent);
    persianas().borrarescenaprincipal();
  }
}

TEST_F(BlindsTest, ATargetGoesOnlyToTheControllerWhoseValueWasChanged) {
  Corto salon = persiana("40", "40");
  salon.zona = "Salon";
  Corto cocina = persiana("70", "70");
  cocina.id = "P2";
  persis({salon, cocina});
  abrirPersiana();
  t.http().clearRequests();
  paso(0);  // +10
  auto row = textos("Cocina");
  ASSERT_FALSE(row.empty());
  t.tap(row.back().x + 5, row.back().y + 5);
  EXPECT_EQ(d().idzelvo, "P1");
  t.advance(1100);
  EXPECT_EQ(t.requests("topic=P1%2Festado&men=%2CSI%2C50").size(), 1u);
  EXPECT_TRUE(t.requests("topic=P2").empty()) << ::testing::PrintToString(t.requests(kPublish));
}

TEST_F(BlindsTest, PendingTargetOfNoughtCountsAsNone) {
  persis({persiana("25", "25")});
  abrirPersiana();
  paso(2);  // -25: 0 pending
  EXPECT_DOUBLE_EQ(d().nuevo_tempsel, 0);
  EXPECT_TRUE(muestra("0%"));
  EXPECT_EQ(dibujoDe("0%")->fill, palette::kPending);
  paso(1);  // +25 from the reported 25, not from 0
  EXPECT_DOUBLE_EQ(d().nuevo_tempsel, 50);
  t.advance(1100);
  EXPECT_EQ(registrosEnviados().back(), ",SI,50");
}

TEST_F(BlindsTest, AutomaticModeAsksBeforeAStepAndSemiAutoIgnoresThem) {
  persis({persiana("40", "40", "ZELVO")});
  abrirPersiana();
  paso(0);
  EXPECT_TRUE(muestra("Cambiar de Modo"));
  ASSERT_TRUE(responder("SI"));
  t.advance(1000);
  EXPECT_DOUBLE_EQ(d().nuevo_tempsel, 50);
  persianas().borrarescenaprincipal();

  t.http().clearRequests();
  persis({persiana("40", "40", "SEMI")});
  abrirPersiana();
  paso(0);
  t.advance(1100);
  EXPECT_FALSE(muestra("Cambiar de Modo"));
  EXPECT_DOUBLE_EQ(d().nuevo_tempsel, 0);
  EXPECT_TRUE(registrosEnviados().empty()) << "same name as before: no wake-up either";
}

TEST_F(BlindsTest, ModesSendAtOnceAndSemiAutoOnlyShows) {
  persis({persiana("40", "60", "SEMI")});
  abrirPersiana();
  t.http().clearRequests();
  ASSERT_TRUE(tocar("SemiAuto"));
  EXPECT_TRUE(registrosEnviados().empty());
  EXPECT_FALSE(dev().pintar_modo_timer.active());
  t.advance(150);
  ASSERT_TRUE(tocar("Manual"));
  EXPECT_EQ(registrosEnviados(), (std::vector<std::string>{",SI,40"})) << "the opening's whole part";
  EXPECT_TRUE(dev().pintar_modo_timer.active());
  t.advance(150);
  ASSERT_TRUE(tocar("Automatico"));
  EXPECT_EQ(registrosEnviados().back(), ",NO,");
  EXPECT_EQ(d().nuevo_modo, "ZELVO");
}

TEST_F(BlindsTest, ListSelectsAndAsksBorrarDispositivo) {
  Corto b = persiana("80", "100", "ZELVO");
  b.id = "P2";
  b.zona = "Terraza";
  persis({persiana("40", "40"), b});
  abrirPersiana();
  EXPECT_EQ(imagenes("images/titulo_central_zonas_persi.png"), 1u);
  EXPECT_TRUE(muestra("80%") && muestra("100%"));
  auto row = textos("Terraza");
  ASSERT_EQ(row.size(), 1u);
  const float y = row[0].y + row[0].h / 2;
  t.press(200, y);
  EXPECT_EQ(d().idzelvo, "P2");
  EXPECT_EQ(d().temperatura, "80");
  EXPECT_FALSE(d().nuevo_modo) << "the next reply sets it";
  EXPECT_EQ(imagenes("images/balda.png"), 2u) << "the slats of the selected controller at once";
  t.release(200, y);

  t.advance(200);
  t.swipe(500, y, 300, y);
  ASSERT_TRUE(tocar("Eliminar"));
  EXPECT_TRUE(muestra("Borrar Dispositivo"));
  EXPECT_TRUE(muestra(" ¿Quiere Borrar Terraza"));
  ASSERT_TRUE(responder("SI"));
  t.advance(1000);
  ASSERT_EQ(enviadas("borrar_zelvo_de_db.php"), 1u);
  EXPECT_NE(t.requests("borrar_zelvo_de_db.php")[0].find("idzelvo=P2"), std::string::npos);
}

TEST_F(BlindsTest, KeepsAskingWithoutATickLimit) {
  t.http().fail(kBlindsStatus);  // each poll ends, so each tick may ask again
  persianas().escenaprincipal();
  EXPECT_TRUE(muestra("  Cargando Vivienda....  ana"));
  t.advance(10000);
  EXPECT_GT(enviadas(kBlindsStatus), 40u);
  EXPECT_TRUE(dev().primera_vez_reloj_repeticion.active());
  EXPECT_FALSE(muestra("No hay Dispos. Asociados"));
}

TEST_F(BlindsTest, NoControllerInTheAccountShowsTheProblemLine) {
  t.http().reply(kBlindsStatus, "&");
  persianas().escenaprincipal();
  t.advance(1000);
  EXPECT_TRUE(muestra("No hay Zelvo Asociado"));
  EXPECT_TRUE(t.hasDrawnText("Usuario o Contraseña Erroneos ")) << "the loading line, under the question";
  EXPECT_FALSE(muestra("  Cargando Vivienda....  ana"));
  EXPECT_FALSE(dev().loadingLineTimer.active()) << "nothing left to watch";
}

TEST_F(BlindsTest, NoControllerYetWhileADeviceIsBeingRegisteredIsWaitedFor) {
  t.http().reply(kBlindsStatus, "&");
  t.app->registration->registerDevice({"ana", "pw", "PS9", "Terraza"}, [] {});
  persianas().escenaprincipal();
  t.advance(6500 * 3);
  EXPECT_FALSE(muestra("No hay Zelvo Asociado"));
  EXPECT_TRUE(muestra("Esperando a que el nuevo dispositivo se conecte..."));
  EXPECT_TRUE(dev().reloj_repeticion.active()) << "polling goes on";
  const size_t polls = enviadas(kBlindsStatus);
  t.advance(6500);
  EXPECT_EQ(enviadas(kBlindsStatus), polls + 1);
}

struct BlindsLandscapeTest : BlindsTest {
  static rt::TestRuntimeOptions landscape() {
    rt::TestRuntimeOptions o;
    o.device.orientation = rt::Orientation::LandscapeLeft;
    return o;
  }
  BlindsLandscapeTest() : BlindsTest(landscape()) {}
};

TEST_F(BlindsLandscapeTest, PollsInAnyOrientation) {
  persis({persiana("45", "45")});
  abrirPersiana();
  EXPECT_EQ(imagenes("images/balda.png"), 5u);
  EXPECT_TRUE(dev().reloj_repeticion.active());
}

}  // namespace
}  // namespace zelvo::test
