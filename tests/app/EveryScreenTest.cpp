// Every screen, each in the views a person meets: goldens at the canvas size and
// at the default window's scale, and, on screens of the pixel ratios 1.5, 1.66
// and 1.78, nothing that takes a touch lies under the bottom bar (the bar's own
// zones and the full-canvas catchers aside).
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screens/device/DeviceScreenFixture.h"
#include "screens/homes/HomesScreen.h"
#include "screens/programming/ProgrammeLayout.h"
#include "screens/programming/ProgrammingScreen.h"
#include "screens/provisioning/LinkDeviceScreen.h"
#include "screens/settings/SettingsScreen.h"
#include "screens/statistics/StatisticsScreen.h"
#include "shell/BarLayout.h"
#include "shell/BottomBar.h"
#include "store/Store.h"
#include "support/Golden.h"
#include "support/SdlBackend.h"

namespace zelvo::test {
namespace {

// A screen in device pixels; `name` appears in the failure trace and begins with height over
// width, as 1620 / 1080 = 1.5.
struct Ratio {
  const char* name;
  int w, h;
};
constexpr Ratio kRatios[] = {{"1.4 (300 x 420)", 300, 420},
                             {"1.5", 1080, 1620},
                             {"1.66", 1000, 1660},
                             {"1.78", 1080, 1920},
                             {"2.17 (1080 x 2340)", 1080, 2340}};

// Rows for blinds and meters. With prefix "P" and name "Ventana", row 0 is P0, "Ventana 1", value
// 20, target 30; row 8 of nine is P8, "Ventana 9", 100 and 110, so the longest list also brings
// three-digit texts.
std::vector<ShortRow> shortRows(int n, const std::string& prefix, const std::string& name, const std::string& type) {
  std::vector<ShortRow> rows;
  for (int i = 0; i < n; ++i)
    rows.push_back(ShortRow{.id = prefix + std::to_string(i),
                            .zona = name + " " + std::to_string(i + 1),
                            .valueText = std::to_string(20 + 10 * i),
                            .targetText = std::to_string(30 + 10 * i),
                            .typeCode = type});
  return rows;
}

// The rows alternate between on and off, starting with on, so a list of several shows both states.
// The first is named "Salon" and the next "Zona 2", "Zona 3" and so on.
std::vector<ThermostatRow> thermostatRows(int n) {
  std::vector<ThermostatRow> rows;
  for (int i = 0; i < n; ++i) {
    ThermostatRow r;
    r.id = "T" + std::to_string(i);
    r.zona = i == 0 ? "Salon" : "Zona " + std::to_string(i + 1);
    r.encendido = i % 2 ? "0" : "1";
    rows.push_back(r);
  }
  return rows;
}

// One fixture opens many views in turn on the same running app, so what one view leaves behind is
// there when the next opens. That is why the helpers clear the screen first and set again the
// state they depend on. Bases are constructed in the order listed, so SdlBackend is finished
// before DeviceScreenTest receives options().
struct EveryScreenTest : SdlBackend, DeviceScreenTest {
  EveryScreenTest() : DeviceScreenTest(options()) {
    // The order matches the positions the helpers select through pos_ventana: 1 thermostat, 2
    // blinds, 3 meter. The count on the next line has to agree with this list.
    g().tipo_dispositivo = {"ZELVO", "PERSI", "CONSU"};
    d().tipos_de_dispositivo_diferente = 3;
    t.trt.prefs.set("app", "ult_ventana", "principal");
  }

  void clearScreens() {
    t.app->funcionesbotonesinferiores->limpiarprevia();
    t.advance(200);
  }
  // The position and the server's reply are set before the screen opens, so that its first request
  // already finds these rows. The blinds and meter helpers keep the same order.
  void openThermostatAt(int n) {
    clearScreens();
    d().pos_ventana = 1;
    thermostatsReplyWith(thermostatRows(n));
    openThermostat();
  }
  void openBlindsAt(int n) {
    clearScreens();
    d().pos_ventana = 2;
    blindsReplyWith(shortRows(n, "P", "Ventana", "PERSI"));
    openBlinds();
  }
  void medidor(int n) {
    clearScreens();
    d().pos_ventana = 3;
    t.http().reply("calcular_consumo.php", "#150");
    meters(shortRows(n, "M", "Medidor", "CONSU"));
    openMeter();
    t.advance(6500 * 2);
  }
  // The settings tab `value` of the device type the device screen `open` selects.
  void ajustes(const std::function<void()>& open, const std::string& value) {
    // The device screen comes first because the settings shown depend on the device it selects,
    // and tipo_ajuste has to be set before the tap that opens them. A failed ASSERT here leaves
    // only this helper: the test is marked failed, but its caller still checks whatever is on
    // screen.
    open();
    d().tipo_ajuste = value;
    ASSERT_TRUE(t.tapText("Ajustes"));
    // Goes 50 ms past the block check, so the view is examined after that check has come due.
    t.advance(SettingsScreen::kBlockCheckMs + 50);
  }
  void openProgramming(bool dia) {
    // Opened for its effect on the state, a selected thermostat, and then cleared away; the
    // programming screen is entered from there with its two replies ready.
    openThermostatAt(1);
    clearScreens();
    t.http().reply(
        "obtenerdatosprogramacion_hash.php", "1#C" + [] {
          std::string s;
          // The five runs add up to 26 + 8 + 34 + 22 + 6 = 96 characters. The reply carries seven
          // such days, each followed by a comma, the last one included.
          const std::string day = std::string(26, '2') + std::string(8, '1') + std::string(34, '0') +
                                  std::string(22, '1') + std::string(6, '2');
          for (int i = 0; i < 7; ++i) s += day + ",";
          return s;
        }());
    t.http().reply("obtenerrangosdetemperatura_hash.php", "#,0,17,1,21,2,16,3,20,4,18,5,19,6,22,7,23,8,15,9,24,");
    g().ventana = "zelvo";
    t.app->funcioneszelvo->escenaprincipal();
    t.advance(800);
    if (dia) {
      // Touches 20 units below the top of row 1 to go from the week to a single day; without `dia`
      // the week stays open.
      t.tap(660, programmeLayout::dayRowY(1) + 20);
      t.advance(800);
    }
  }
  // The statistics screen with the calendar open on September 2024, a month of six weeks.
  void estadisticas() {
    openThermostatAt(1);
    clearScreens();
    t.app->funcionesestadisticas->escenaprincipal();
    t.advance(1000);
    ASSERT_TRUE(touchText(" Fecha Inicio"));
    t.advance(200);
    // Goes back with "<" until the month appears, at most 40 touches. With one month per touch,
    // the calendar must therefore open between September 2024 and January 2028. The bound keeps a
    // calendar that never arrives from looping forever, and the assertion after the loop reports
    // it.
    for (int i = 0; i < 40 && !shows("Septiembre 2024"); ++i) {
      ASSERT_TRUE(touchText("<"));
      t.advance(200);
    }
    ASSERT_TRUE(shows("Septiembre 2024"));
  }
  // An empty `view` stays on the opening page. "formulario" takes the same path as "primera" and
  // then picks "Casa", which is on screen only because the scripted reply lists it.
  void openLink(const std::string& view) {
    clearScreens();
    t.http().reply("accion=redes", "#Casa,Otra,");
    t.app->funcionesaddzelvo->escenaprincipal();
    t.advance(1000);
    if (view == "primera") {
      ASSERT_TRUE(t.tapText("Primera Conexion"));
      t.advance(5000);
    } else if (view == "formulario") {
      ASSERT_TRUE(t.tapText("Primera Conexion"));
      t.advance(5000);
      ASSERT_TRUE(t.tapText("Casa"));
      t.advance(300);
    } else if (view == "direccion") {
      ASSERT_TRUE(t.tapText("Dispositivo Inicializado"));
      t.advance(300);
    }
  }
  void viviendas(const char* section) {
    clearScreens();
    // insertHome fails for a user already stored, and this helper runs for three views at each
    // ratio, so the two homes are added only the first time. "ana" goes in as the current home,
    // "beto" not.
    if (!seeded_) {
      ASSERT_TRUE(t.app->store->insertHome("ana", "secreta", "1", "Casa"));
      ASSERT_TRUE(t.app->store->insertHome("beto", "clave", "0", "Apartamento"));
      seeded_ = true;
    }
    d().seleccion_vivienda = std::string(section);
    t.app->funcionesusuarios->escenaprincipal();
    t.advance(1000);
  }

  bool seeded_ = false;

  // `name` serves in the failure trace and in the golden's file name, so renaming a view means
  // renaming its goldens. `open` receives the fixture as an argument because views() is static and
  // has none of its own.
  struct View {
    std::string name;
    std::function<void(EveryScreenTest&)> open;
  };
  static std::vector<View> views() {
    std::vector<View> v = {
        {"termostato-1", [](EveryScreenTest& f) { f.openThermostatAt(1); }},
        {"termostato-6", [](EveryScreenTest& f) { f.openThermostatAt(6); }},
        {"termostato-9", [](EveryScreenTest& f) { f.openThermostatAt(9); }},
        {"persiana-1", [](EveryScreenTest& f) { f.openBlindsAt(1); }},
        {"persiana-6", [](EveryScreenTest& f) { f.openBlindsAt(6); }},
        {"persiana-9", [](EveryScreenTest& f) { f.openBlindsAt(9); }},
        {"medidor-1", [](EveryScreenTest& f) { f.medidor(1); }},
        {"medidor-6", [](EveryScreenTest& f) { f.medidor(6); }},
        {"medidor-9", [](EveryScreenTest& f) { f.medidor(9); }},
        {"programacion-semana", [](EveryScreenTest& f) { f.openProgramming(false); }},
        {"programacion-dia", [](EveryScreenTest& f) { f.openProgramming(true); }},
        {"estadisticas-calendario", [](EveryScreenTest& f) { f.estadisticas(); }},
        {"enlazar", [](EveryScreenTest& f) { f.openLink(""); }},
        {"enlazar-primera", [](EveryScreenTest& f) { f.openLink("primera"); }},
        {"enlazar-formulario", [](EveryScreenTest& f) { f.openLink("formulario"); }},
        {"enlazar-direccion", [](EveryScreenTest& f) { f.openLink("direccion"); }},
        {"viviendas-seleccion", [](EveryScreenTest& f) { f.viviendas("seleccion"); }},
        {"viviendas-anadir", [](EveryScreenTest& f) { f.viviendas("anadir"); }},
        {"viviendas-eliminar", [](EveryScreenTest& f) { f.viviendas("eliminar"); }},
    };
    // `value` is copied into the closure, but as a pointer to a string literal, which lives as
    // long as the program. The inner lambda refers to `f` only while ajustes() runs.
    for (const char* value : {"temperatura", "grafico", "otros"})
      v.push_back({std::string("ajustes-termostato-") + value,
                   [value](EveryScreenTest& f) { f.ajustes([&f] { f.openThermostatAt(1); }, value); }});
    for (const char* value : {"persiana", "calibrar", "otros"})
      v.push_back({std::string("ajustes-persiana-") + value,
                   [value](EveryScreenTest& f) { f.ajustes([&f] { f.openBlindsAt(1); }, value); }});
    for (const char* value : {"medidor", "calibrar", "otros"})
      v.push_back({std::string("ajustes-medidor-") + value,
                   [value](EveryScreenTest& f) { f.ajustes([&f] { f.medidor(1); }, value); }});
    return v;
  }

  // Each view opened at each phone ratio, with the bar's top edge there.
  void eachViewAtEveryRatio(const std::function<void(float top)>& check) {
    // The pixel size is changed before a view opens, so the view is laid out for it, and the bar's
    // top is worked out from the same device.
    for (const Ratio& r : kRatios) {
      t.trt.runtime().device.pixelWidth = r.w;
      t.trt.runtime().device.pixelHeight = r.h;
      const float top = barTop(t.trt.runtime().device);
      for (const View& v : views()) {
        SCOPED_TRACE(v.name + " at " + r.name);
        v.open(*this);
        check(top);
      }
    }
  }

  // What takes a touch below `barTop`, outside the bar and the full-canvas catchers.
  std::vector<std::string> underTheBar(float top) const {
    std::vector<std::string> out;
    const rt::Handle bar = t.app->funcionesbotonesinferiores->barGroup().handle();
    for (const rt::TouchArea& a : t.trt.scene->touchAreas()) {
      // The bar's own zones are recognised by their layer and not by position, so another layer's
      // box reaching into the bar is still reported.
      if (a.layer == bar) continue;
      // An area covering the whole 720 x 1280 canvas is a catcher behind or over a view and
      // reaches under the bar by design.
      if (a.x <= 0 && a.y <= 0 && a.x + a.w >= 720 && a.y + a.h >= 1280) continue;
      // The margin absorbs float rounding: with the top at 1200, a box ending at 1200.005 passes
      // and one ending at 1201 is listed.
      if (a.y + a.h > top + 0.01f)
        out.push_back("box " + std::to_string(int(a.x)) + "," + std::to_string(int(a.y)) + " " +
                      std::to_string(int(a.w)) + "x" + std::to_string(int(a.h)));
    }
    // Text fields are kept apart from the scene's touch areas, so they need a pass of their own;
    // while the fields are hidden none counts.
    for (uint64_t id : t.trt.fields.inReadingOrder()) {
      const rt::FieldDesc* box = t.trt.fields.desc(id);
      if (box && !t.trt.fields.hidden() && box->y + box->h > top + 0.01f)
        out.push_back("field at " + std::to_string(int(box->x)) + "," + std::to_string(int(box->y)));
    }
    return out;
  }
};

TEST_F(EveryScreenTest, NothingThatTakesATouchLiesUnderTheBar) {
  // ADD_FAILURE does not stop the test, so one run lists the offending boxes of all views and
  // ratios.
  eachViewAtEveryRatio([&](float top) {
    for (const std::string& what : underTheBar(top)) ADD_FAILURE() << what << " reaches below " << top;
  });
}

// What a person reads stays clear of everything else read: no two visible texts
// overlap, none lies under the position circles or the top buttons, and only the
// bar's own labels reach below the bar's top edge.
TEST_F(EveryScreenTest, NoTextRunsIntoAnotherOrUnderTheDotsOrTheBar) {
  struct Box {
    std::string what;
    float x, y, w, h;
  };
  // Boxes must overlap on both axes by more than the slack. If `a` ends at x = 150, a `b` starting
  // at 149.6 only touches (150.1 is not below 150), while one starting at 149 overlaps.
  auto overlap = [](const Box& a, const Box& b) {
    constexpr float kSlack = 0.5f;  // boxes that only touch
    return a.x + kSlack < b.x + b.w && b.x + kSlack < a.x + a.w && a.y + kSlack < b.y + b.h && b.y + kSlack < a.y + a.h;
  };
  eachViewAtEveryRatio([&](float top) {
    std::vector<Box> texts, marks;
    // The middle half of each line box, where the letters are: a line box holds
    // room above and below them that may lie over a neighbour's.
    for (const VisibleText& x : t.texts()) texts.push_back({"\"" + x.text + "\"", x.x, x.y + x.h / 4, x.w, x.h / 2});
    for (const rt::DrawCommand& c : t.trt.scene->drawList()) {
      // The position circles are known only by y being exactly 19. If their place changes, this
      // number must follow, or they drop out of the check unnoticed.
      if (c.kind == rt::DrawKind::Circle && c.y == 19) marks.push_back({"a position circle", c.x, c.y, c.w, c.h});
      if (c.kind == rt::DrawKind::Image && (c.image == "images/botoni.png" || c.image == "images/botonstat.png"))
        marks.push_back({c.image, c.x, c.y, c.w, c.h});
    }
    // `k` starts after `i`, so each pair is compared once and no text with itself.
    for (size_t i = 0; i < texts.size(); ++i) {
      for (size_t k = i + 1; k < texts.size(); ++k)
        if (overlap(texts[i], texts[k])) ADD_FAILURE() << texts[i].what << " runs into " << texts[k].what;
      for (const Box& m : marks)
        if (overlap(texts[i], m)) ADD_FAILURE() << texts[i].what << " lies under " << m.what;
    }
    std::vector<std::string> barLabels;
    // Only texts starting at or below the top count as labels of the bar; one that starts above
    // the edge and runs over it is not exempted.
    for (const rt::DrawCommand& c : t.trt.scene->drawList())
      if (c.kind == rt::DrawKind::Text && c.y >= top) barLabels.push_back(c.text);
    // The quotes put around each text are cut off again before the lookup, which goes by wording
    // and not by place. The box is the middle half: a line at y = 1200, 40 high, is judged as 1210
    // to 1230.
    for (const Box& b : texts)
      if (b.y + b.h > top + 0.5f &&
          std::find(barLabels.begin(), barLabels.end(), b.what.substr(1, b.what.size() - 2)) == barLabels.end())
        ADD_FAILURE() << b.what << " reaches below the bar's top " << top;
  });
}

TEST_F(EveryScreenTest, GoldensAtTheCanvasSizeAndTheWindowScale) {
  for (const View& v : views()) {
    SCOPED_TRACE(v.name);
    v.open(*this);
    const std::string name = "pantalla-" + v.name;
    const std::string path = (shotsDir() / (name + ".png")).string();
    // Without a picture there is nothing to compare, so this stops the test, while a mismatch with
    // a golden lets the remaining views go on.
    ASSERT_TRUE(t.trt.loop().screenshot(path)) << path;
    EXPECT_TRUE(matchesGolden(path, name));
    const std::string small = (shotsDir() / (name + "-ventana.png")).string();
    // Drawn from the draw list already on screen, without opening the view again, so both pictures
    // show the same moment.
    ASSERT_TRUE(shootAtWindowScale(t.trt.scene->drawList(), small)) << small;
    EXPECT_TRUE(matchesGolden(small, name + "-ventana"));
  }
}

}  // namespace
}  // namespace zelvo::test
