#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Notices.h"
#include "screens/device/DeviceScreenState.h"
#include "screens/settings/SettingsScreen.h"
#include "shell/BarLayout.h"
#include "shell/BottomBar.h"
#include "shell/DevicePositions.h"
#include "store/Store.h"
#include "support/TestApp.h"

namespace zelvo::test {
namespace {

rt::TestRuntimeOptions onDevice(const std::string& model, int w = 1080, int h = 1920) {
  rt::TestRuntimeOptions o;
  o.device.model = model;
  o.device.pixelWidth = w;
  o.device.pixelHeight = h;
  return o;
}

struct BottomBarTest : ::testing::Test {
  // The service never answers: no notice comes to cover the screen.
  // data.db is open, as after start-up.
  BottomBarTest() { t.http().hang(""); }
  TestApp t;
  BottomBar& bar() { return *t.app->funcionesbotonesinferiores; }
  int64_t now() const { return t.trt.clock.now(); }

  std::vector<rt::DrawCommand> draws(rt::DrawKind kind, const std::string& image = "") const {
    std::vector<rt::DrawCommand> out;
    for (auto& c : t.trt.scene->drawList())
      if (c.kind == kind && (image.empty() || c.image == image)) out.push_back(c);
    return out;
  }

  // A device screen as the device screens leave it: `ventana`, `pos_ventana`, a
  // selected device and the full-canvas background in `todo`; then the bar.
  void deviceScreen(const std::string& ventana, int pos, std::vector<std::string> typeCodes) {
    t.g().ventana = ventana;
    t.datos().pos_ventana = pos;
    t.datos().zona = "Salon";
    t.g().tipo_dispositivo = typeCodes;
    t.datos().tipos_de_dispositivo_diferente = int(typeCodes.size());
    DeviceScreenState& d = *t.app->device;
    d.todo.remove();
    d.todo = t.trt.scene->group(t.trt.scene->root());
    d.color_base_fondo = t.trt.scene->image(d.todo, "images/color_fondo.png", 0, 0, 720, 1280);
    bar().setSwipeBackground(d.color_base_fondo);
    bar().escenaprincipal();
  }

  // One gesture on the background: press, then moves to the given x at the given
  // times after the press (ms), then release at the last point.
  void gesture(float x0, std::vector<std::pair<int64_t, float>> moves) {
    const int64_t start = now();
    t.press(x0, 600);
    float x = x0;
    for (auto [at, mx] : moves) {
      t.advance(start + at - now());
      t.move(mx, 600);
      x = mx;
    }
    t.release(x, 600);
  }

  void storedHome() {
    t.datos().user = "ana";
    t.datos().pass = "clave";
  }
};

TEST_F(BottomBarTest, ImageLabelsAndZonesWhereTheBarSits) {
  struct Case {
    std::string model;
    int w, h;
    float top, labelTop;
  };
  for (const Case& c : std::vector<Case>{{"iPhone", 1080, 1920, 1215, 1222},
                                         {"Desktop", 1080, 1920, 1215, 1219},
                                         {"iPhone", 1000, 1660, 1160, 1167},
                                         {"Android", 1000, 1660, 1160, 1164}}) {
    SCOPED_TRACE(c.model + " " + std::to_string(c.h));
    TestApp app(onDevice(c.model, c.w, c.h));
    app.app->funcionesbotonesinferiores->escenaprincipal();
    bool seen = false;
    for (auto& d : app.trt.scene->drawList())
      if (d.kind == rt::DrawKind::Image && d.image == "images/botones_inferiores.png") {
        seen = true;
        EXPECT_EQ(d.x, 5);
        EXPECT_EQ(d.y, c.top);
        EXPECT_EQ(d.w, 710);
        EXPECT_EQ(d.h, 52);
      }
    EXPECT_TRUE(seen);
    struct Label {
      std::string text;
      float x, size;
    };
    for (const Label& l : std::vector<Label>{{"Principal", 22, 28},
                                             {"Enlazar", 173, 28},
                                             {"Ajustes", 319, 28},
                                             {"Viviendas", 443, 28},
                                             {"Programar", 584, 27}}) {
      auto found = app.findText(l.text);
      ASSERT_TRUE(found) << l.text;
      EXPECT_EQ(found->x, l.x) << l.text;
      // At its size, or smaller where it would run past the bar's end, keeping
      // the middle of its line (the test metrics give a height of 1.2 × the size).
      EXPECT_LE(found->h, 1.2f * l.size) << l.text;
      EXPECT_LE(found->x + found->w, kBarLabelsRight) << l.text << ": clear of the rounded right end";
      EXPECT_NEAR(found->y + found->h / 2, c.labelTop + 0.6f * l.size, 0.01) << l.text;
    }
  }
}

TEST_F(BottomBarTest, ZonesOpenTheirScreens) {
  struct Case {
    float zoneX;
    std::string ventana;
  };
  for (const Case& c : std::vector<Case>{{158, "addzelvo"}, {300, "ajustes"}, {440, "usuarios"}, {590, "zelvo"}}) {
    SCOPED_TRACE(c.ventana);
    t.datos().zona.reset();
    bar().escenaprincipal();
    t.advance(1000);
    // The zone's edges, not its label: the zones are 125 x 70 from the bar's top edge.
    t.tap(c.zoneX + 2, 1215 + 68);
    EXPECT_EQ(t.g().ventana, c.ventana);
    EXPECT_EQ(t.g().pretime, now());
    t.g().ventana = "otra";
    t.tap(c.zoneX + 123, 1217);  // within 100 ms of the last accepted touch
    EXPECT_EQ(t.g().ventana, "otra");
  }
}

TEST_F(BottomBarTest, ScreenButtonsActOnlyAtTheEndOfATouch) {
  bar().escenaprincipal();
  t.advance(1000);
  t.press(300 + 60, 1240);
  t.advance(300);
  t.move(300 + 61, 1241);
  EXPECT_FALSE(t.g().ventana);
  t.release(300 + 61, 1241);
  EXPECT_EQ(t.g().ventana, "ajustes");
}

TEST_F(BottomBarTest, ScreenButtonTearsTheOldScreenDown) {
  t.app->funcionesajustes->escenaprincipal();
  ASSERT_TRUE(t.hasText("Ajustes"));
  t.advance(1000);
  t.tap(158 + 60, 1240);
  EXPECT_EQ(t.g().ventana, "addzelvo");
  EXPECT_TRUE(t.hasText("Enlazar Dispositivos"));
  EXPECT_FALSE(t.findText("Ajustes", 2));  // only the bar's label is left
  EXPECT_EQ(draws(rt::DrawKind::Image, "images/color_fondo.png").size(), 1u);
  EXPECT_EQ(draws(rt::DrawKind::Image, "images/botones_inferiores.png").size(), 1u);
}

TEST_F(BottomBarTest, PrincipalActsAtTheEndEvenWithin100ms) {
  // The opener's rule: ended, or more than 100 ms after the last accepted touch.
  bar().escenaprincipal();
  t.g().ventana = "ajustes";
  t.g().pretime = now();
  t.press(12 + 60, 1240);  // began at once: neither ended nor late
  EXPECT_EQ(t.g().ventana, "ajustes");
  t.release(12 + 60, 1240);  // ended: acts, and the start sequence routes (no home stored)
  EXPECT_EQ(t.g().ventana, "addzelvo");
  EXPECT_EQ(t.g().pretime, now());

  bar().escenaprincipal();
  t.g().ventana = "ajustes";
  t.advance(101);
  t.press(12 + 60, 1240);  // began more than 100 ms later: acts at once
  EXPECT_EQ(t.g().ventana, "addzelvo");
}

TEST_F(BottomBarTest, TopButtonsWhileADeviceIsSelected) {
  struct Case {
    std::string ventana;
    bool zona, stat, help;
  };
  for (const Case& c : std::vector<Case>{{"principal", true, true, true},
                                         {"addzelvo", true, false, true},
                                         {"ajustes", true, true, true},
                                         {"principal", false, false, false}}) {
    SCOPED_TRACE(c.ventana + (c.zona ? " zona" : ""));
    t.g().ventana = c.ventana;
    if (c.zona)
      t.datos().zona = "Salon";
    else
      t.datos().zona.reset();
    bar().escenaprincipal();
    auto stat = draws(rt::DrawKind::Image, "images/botonstat.png");
    auto help = draws(rt::DrawKind::Image, "images/botoni.png");
    ASSERT_EQ(stat.size(), c.stat ? 1u : 0u);
    ASSERT_EQ(help.size(), c.help ? 1u : 0u);
    if (c.stat) {
      EXPECT_TRUE(stat[0].x == 650 && stat[0].y == 20 && stat[0].w == 60 && stat[0].h == 60);
    }
    if (c.help) {
      EXPECT_TRUE(help[0].x == 10 && help[0].y == 20 && help[0].w == 60 && help[0].h == 60);
    }
  }
}

TEST_F(BottomBarTest, StatisticsAndHelpButtons) {
  deviceScreen("principal", 1, {"ZELVO"});
  t.advance(1000);
  t.tap(650 + 30, 20 + 30);
  EXPECT_EQ(t.g().ventana, "estadisticas");
  EXPECT_TRUE(t.hasText("Estadisticas de Salon"));

  deviceScreen("principal", 1, {"ZELVO"});
  t.press(10 + 30, 20 + 30);  // the help button acts from the touch's start
  EXPECT_EQ(draws(rt::DrawKind::Image, "images/desc_pantalla_principal.png").size(), 1u);
  EXPECT_EQ(t.datos().aviso_mostrado, "SI");
}

TEST_F(BottomBarTest, PositionIndicators) {
  struct Case {
    std::vector<std::string> typeCodes;
    int pos;
    std::vector<float> xs;
    int filled;  // index of the filled circle, -1 none
  };
  for (const Case& c : std::vector<Case>{
           {{"ZELVO", "PERSI", "CONSU"}, 2, {315, 348, 381}, 1},
           {{"ZELVO", "CONSU"}, 3, {331.5f, 364.5f}, 1},
           {{"CONSU", "ZELVO"}, 3, {331.5f, 364.5f}, 1},  // the fixed order, not the service's
           {{"PERSI", "CONSU"}, 1, {331.5f, 364.5f}, -1},
           {{"ZELVO"}, 1, {}, -1},
       }) {
    SCOPED_TRACE(::testing::PrintToString(c.typeCodes));
    deviceScreen("principal", c.pos, c.typeCodes);
    auto circles = draws(rt::DrawKind::Circle);
    ASSERT_EQ(circles.size(), c.xs.size());
    for (size_t i = 0; i < circles.size(); ++i) {
      EXPECT_FLOAT_EQ(circles[i].x, c.xs[i]);
      EXPECT_FLOAT_EQ(circles[i].y, 19);
      EXPECT_FLOAT_EQ(circles[i].w, 24);
      EXPECT_FLOAT_EQ(circles[i].strokeWidth, 4);
      EXPECT_EQ(circles[i].hasFill, int(i) == c.filled) << i;
    }
  }
}

TEST_F(BottomBarTest, NoIndicatorsOffDeviceScreensOrWithoutDevice) {
  deviceScreen("ajustes", 1, {"ZELVO", "PERSI"});
  EXPECT_TRUE(draws(rt::DrawKind::Circle).empty());
  t.datos().zona.reset();
  t.g().ventana = "principal";
  bar().escenaprincipal();
  EXPECT_TRUE(draws(rt::DrawKind::Circle).empty());
}

TEST_F(BottomBarTest, SwipeDistanceThreshold) {
  storedHome();
  struct Case {
    int pos;
    float dx;
    int after;
    std::string stored;  // "ult_ventana" after the gesture; "" not written
  };
  for (const Case& c : std::vector<Case>{{2, -259, 2, ""},
                                         {2, -261, 1, "principal"},
                                         {2, +259, 2, ""},
                                         {2, +261, 3, "medidor"},
                                         {1, -400, 1, ""},  // no position before the first
                                         {3, +400, 3, ""}}) {
    SCOPED_TRACE(std::to_string(c.pos) + " " + std::to_string(c.dx));
    t.trt.prefs.set("app", "ult_ventana", "persi");
    const int writes = t.trt.prefs.writes;
    deviceScreen(screenAtPosition(c.pos), c.pos, {"ZELVO", "PERSI", "CONSU"});
    t.advance(1000);
    gesture(360 - c.dx / 2, {{40, 360 + c.dx / 4}, {80, 360 + c.dx / 2}});
    EXPECT_EQ(t.datos().pos_ventana, c.after);
    if (c.stored.empty()) {
      EXPECT_EQ(t.trt.prefs.writes, writes);
    } else {
      EXPECT_EQ(t.trt.prefs.get("app", "ult_ventana"), c.stored);
    }
  }
}

TEST_F(BottomBarTest, SwitchHappensWhileTheFingerMovesAndEachEventIsJudgedAfresh) {
  storedHome();
  deviceScreen("persi", 2, {"ZELVO", "PERSI", "CONSU"});
  t.advance(1000);
  t.g().pretime = now();  // a touch just accepted
  const int64_t start = now();
  t.press(600, 600);
  t.advance(100);
  t.move(300, 600);  // far enough, but only 100 ms after the last accepted touch
  EXPECT_EQ(t.datos().pos_ventana, 2);
  t.advance(50);
  t.move(295, 600);  // 150 ms: not yet
  EXPECT_EQ(t.datos().pos_ventana, 2);
  t.advance(1);
  t.move(290, 600);  // 151 ms: this event of the same gesture switches
  EXPECT_EQ(t.datos().pos_ventana, 1);
  EXPECT_EQ(t.trt.prefs.get("app", "ult_ventana"), "principal");
  EXPECT_EQ(t.g().pretime, start + 151);
  t.release(290, 600);
}

TEST_F(BottomBarTest, ASecondSwitchNeedsMoreThan150msMore) {
  storedHome();
  deviceScreen("persi", 2, {"ZELVO", "PERSI", "CONSU"});
  t.advance(1000);
  gesture(600, {{16, 300}});
  ASSERT_EQ(t.datos().pos_ventana, 1);
  const int64_t switched = t.g().pretime;

  // The next device screen draws its background and bar; a quick second swipe back.
  deviceScreen("principal", 1, {"ZELVO", "PERSI", "CONSU"});
  t.advance(switched + 100 - now());
  gesture(100, {{16, 400}, {34, 420}});  // its events at +116 and +134 ms: all too early
  EXPECT_EQ(t.datos().pos_ventana, 1);
  deviceScreen("principal", 1, {"ZELVO", "PERSI", "CONSU"});
  t.advance(switched + 140 - now());
  gesture(100, {{11, 400}});  // +151 ms
  EXPECT_EQ(t.datos().pos_ventana, 2);
  EXPECT_EQ(t.trt.prefs.get("app", "ult_ventana"), "persi");
}

TEST_F(BottomBarTest, SwipeWalksTheHomesOwnTypes) {
  // A thermostat and a meter: the swipe goes between positions 1 and 3.
  storedHome();
  deviceScreen("principal", 1, {"ZELVO", "CONSU"});
  t.advance(1000);
  gesture(100, {{20, 400}});
  EXPECT_EQ(t.datos().pos_ventana, 3);
  EXPECT_EQ(t.trt.prefs.get("app", "ult_ventana"), "medidor");

  deviceScreen("medidor", 3, {"ZELVO", "CONSU"});
  t.advance(1000);
  gesture(100, {{20, 400}});  // no type after the meter
  EXPECT_EQ(t.datos().pos_ventana, 3);
  gesture(600, {{20, 300}});
  EXPECT_EQ(t.datos().pos_ventana, 1);
  EXPECT_EQ(t.trt.prefs.get("app", "ult_ventana"), "principal");
}

TEST_F(BottomBarTest, TheServicesOrderOfTypesDoesNotReorderTheSwipe) {
  // "#PERSI,ZELVO,": the thermostat is still the first circle, and a finger moving
  // left on it goes nowhere; moving right opens the blinds.
  storedHome();
  deviceScreen("principal", 1, {"PERSI", "ZELVO"});
  auto dots = draws(rt::DrawKind::Circle);
  ASSERT_EQ(dots.size(), 2u);
  std::sort(dots.begin(), dots.end(), [](auto& a, auto& b) { return a.x < b.x; });
  EXPECT_TRUE(dots[0].hasFill) << "the thermostat's circle is lit";
  EXPECT_FALSE(dots[1].hasFill);
  t.advance(1000);
  gesture(600, {{20, 300}});
  EXPECT_EQ(t.datos().pos_ventana, 1);
  EXPECT_NE(t.trt.prefs.get("app", "ult_ventana"), "persi");
  gesture(100, {{20, 400}});
  EXPECT_EQ(t.datos().pos_ventana, 2);
  EXPECT_EQ(t.trt.prefs.get("app", "ult_ventana"), "persi");
}

TEST_F(BottomBarTest, NoSwipeWithOneTypeWithoutDeviceOrOffDeviceScreens) {
  storedHome();
  t.trt.prefs.set("app", "ult_ventana", "principal");
  const int writes = t.trt.prefs.writes;
  deviceScreen("principal", 1, {"ZELVO", "PERSI"});
  t.datos().zona.reset();  // the same background, the bar rebuilt without a selected device
  bar().escenaprincipal();
  t.advance(1000);
  gesture(100, {{20, 400}});
  deviceScreen("ajustes", 1, {"ZELVO", "PERSI"});
  t.advance(1000);
  gesture(100, {{20, 400}});
  deviceScreen("principal", 1, {"ZELVO"});  // a home with one type
  t.advance(1000);
  gesture(100, {{20, 400}});
  EXPECT_EQ(t.datos().pos_ventana, 1);
  EXPECT_EQ(t.trt.prefs.writes, writes);
}

TEST_F(BottomBarTest, SwitchClearsTheSelectedDevicesFields) {
  storedHome();
  deviceScreen("principal", 1, {"ZELVO", "PERSI"});
  Datos& d = t.datos();
  for (Text* f : {&d.idzelvo,   &d.temperatura, &d.encendido,
                  &d.presencia, &d.tendencia,   &d.fecha,
                  &d.modo,      &d.consumo,     &d.tipo_de_dispostivo,
                  &d.histe,     &d.tempmin,     &d.diferencial,
                  &d.atenuar,   &d.color1,      &d.color2,
                  &d.color3,    &d.color4,      &d.fondo,
                  &d.calref,    &d.botonbloqueo})
    *f = "1";
  d.tempsel = 21.5;
  d.fecha_ult_datos = 202612231000.0;
  t.advance(1000);
  gesture(100, {{20, 400}});
  ASSERT_EQ(d.pos_ventana, 2);
  for (Text* f : {&d.idzelvo, &d.zona, &d.temperatura, &d.encendido, &d.presencia, &d.tendencia, &d.fecha, &d.modo,
                  &d.histe, &d.tempmin, &d.diferencial, &d.atenuar, &d.color1, &d.color2, &d.color3, &d.color4,
                  &d.fondo, &d.calref, &d.botonbloqueo})
    EXPECT_FALSE(*f);
  // Cleared by the switch, then set to 0 by the opener's change of type.
  EXPECT_EQ(d.consumo, "0");
  EXPECT_EQ(d.tipo_de_dispostivo, "0");
  EXPECT_FALSE(d.tempsel);
  EXPECT_FALSE(d.fecha_ult_datos);
  EXPECT_EQ(d.user, "ana");
  EXPECT_NE(t.console().find("ult_ventana guardada: persi"), std::string::npos);
}

TEST_F(BottomBarTest, CleanUpTearsEverythingButTheBar) {
  t.app->funcionesajustes->escenaprincipal();
  DeviceScreenState& d = *t.app->device;
  d.todo = t.trt.scene->group(t.trt.scene->root());
  t.trt.scene->text(d.todo, rt::TextDesc{"dispositivo"});
  auto tick = [] {};
  d.enviar_datos_tempsel_timer = t.trt.timers->after(1000, tick);
  d.esperando_respuesta_z = t.trt.timers->every(1000, tick);
  d.pintar_temp_timer = t.trt.timers->every(100, tick);
  d.reloj_repeticion = t.trt.timers->every(6500, tick);
  d.primera_vez_reloj_repeticion = t.trt.timers->every(275, tick);
  t.app->notices->aviso(NoticeDesc{"Aviso", {"", "", "", "", ""}});

  bar().limpiarprevia();
  EXPECT_FALSE(t.hasText("Ajustes de"));
  EXPECT_FALSE(t.findText("Ajustes", 2));
  EXPECT_FALSE(t.hasText("dispositivo"));
  EXPECT_FALSE(t.hasText("Aviso"));
  EXPECT_EQ(t.datos().aviso_mostrado, "NO");
  EXPECT_FALSE(d.enviar_datos_tempsel_timer);
  EXPECT_FALSE(d.esperando_respuesta_z);
  EXPECT_FALSE(d.pintar_temp_timer);
  EXPECT_FALSE(d.reloj_repeticion);
  EXPECT_FALSE(d.primera_vez_reloj_repeticion);
  EXPECT_TRUE(t.hasText("Principal"));  // the bar stays
  EXPECT_TRUE(t.hasText("Programar"));
  bar().limpiarprevia();  // a second time finds nothing to do
  EXPECT_TRUE(t.hasText("Principal"));
}

TEST_F(BottomBarTest, RebuildKeepsANoticeOnTop) {
  t.app->notices->aviso(NoticeDesc{"Aviso", {"", "", "", "", ""}, 120, 1000, 260, 500, "a"});
  bar().escenaprincipal();  // the box overlaps the bar
  t.advance(1000);
  t.tap(200, 1230);  // on the box, over the "Enlazar" zone
  EXPECT_FALSE(t.g().ventana);
  EXPECT_FALSE(t.hasText("Aviso"));
}

}  // namespace
}  // namespace zelvo::test
