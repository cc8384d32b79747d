#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screens/settings/SettingsScreen.h"
#include "shell/BottomBar.h"
#include "shell/StartSequence.h"
#include "store/Store.h"
#include "support/TestApp.h"

namespace zelvo::test {
namespace {

struct StartSequenceTest : ::testing::Test {
  // The service never answers unless a test says otherwise: no notice comes to
  // cover the screen.
  StartSequenceTest() { t.http().hang(""); }
  // Built before the constructor's body runs, so the hanging service is already set when a test
  // calls start().
  TestApp t;

  // Counts texts that contain the needle, covered ones included, which hasText() would miss. A
  // text holding it twice still counts once.
  int count(const std::string& needle) const {
    int n = 0;
    for (auto& v : t.drawnTexts())  // the start texts lie beneath the screens
      if (v.text.find(needle) != std::string::npos) ++n;
    return n;
  }
  size_t images(const std::string& file) const {
    // Kept in a local so that begin and end belong to the same container.
    auto list = t.trt.scene->drawList();
    return size_t(std::count_if(list.begin(), list.end(), [&](const rt::DrawCommand& c) {
      return c.kind == rt::DrawKind::Image && c.image == file;
    }));
  }
  // A failed ASSERT here leaves this helper only; the calling test would go on without a home.
  void storeHome() { ASSERT_TRUE(t.app->store->insertHome("ana", "clave", "1", "Casa")); }
  // Repeats the start sequence on the running app, so whatever the first run drew is still there
  // to be replaced.
  void startAgain() {
    t.app->funcionesmain->escenaprincipal();
    t.settle();
  }
};

// With no preferences and no home, the defaults are written, push registration happens once and
// the link-device screen opens. User and password stay unset, and no device types are requested,
// since there is no home to ask about.
TEST_F(StartSequenceTest, FirstRunOnAnEmptyDataDirectory) {
  t.start();
  EXPECT_EQ(t.trt.prefs.get("app", "notify_enc"), "NO");
  EXPECT_EQ(t.trt.prefs.get("app", "ult_ventana"), "principal");
  EXPECT_EQ(t.trt.prefs.writes, 1);  // both in one write
  EXPECT_EQ(t.datos().activar_notificacion, "NO");
  EXPECT_EQ(t.trt.push.registrations, 1);

  EXPECT_EQ(t.g().ventana, "addzelvo");
  EXPECT_TRUE(t.hasText("Enlazar Dispositivos"));
  EXPECT_TRUE(t.hasText("Indique el Estado de su dispositivo"));
  EXPECT_FALSE(t.datos().user);
  EXPECT_FALSE(t.datos().pass);
  EXPECT_EQ(t.datos().pos_ventana, 0);
  EXPECT_TRUE(t.requests("tipos_de_dispositivos").empty());
  EXPECT_NE(t.console().find("No hay ninguna vivienda guardada"), std::string::npos);
  EXPECT_EQ(images("images/botones_inferiores.png"), 1u);
}

TEST_F(StartSequenceTest, StartTexts) {
  storeHome();
  t.trt.prefs.set("app", {{"notify_enc", "NO"}, {"ult_ventana", "persi"}});
  t.start();
  struct Case {
    std::string text;
    float y;
    std::optional<float> x;  // absent: centred
  };
  for (const Case& c : std::vector<Case>{{" Inicio Principal Desktop", 112, {}},
                                         {" Ultima Ventana: persi", 139, {}},
                                         {" Ultima Ventana dentro de datos.user no nulopersi", 177, 295}}) {
    // Beneath the screen's background, where they belong: drawn, not seen.
    std::optional<VisibleText> found;
    // The first match wins. The colon in the second needle keeps it from matching the third text,
    // which also begins with " Ultima Ventana".
    for (auto& v : t.drawnTexts())
      if (!found && v.text.find(c.text) != std::string::npos) found = v;
    ASSERT_TRUE(found) << c.text;
    EXPECT_EQ(found->y, c.y) << c.text;
    if (c.x)
      EXPECT_EQ(found->x, *c.x) << c.text;
    else
      EXPECT_FLOAT_EQ(found->x + found->w / 2, 360) << c.text;
    // Line height is 1.2 times the font size: 1.2 x 30 = 36.
    EXPECT_FLOAT_EQ(found->h, 1.2f * 30) << c.text;
  }
  EXPECT_EQ(count(" Ultima Ventana: "), 1);  // step 12 writes the text of step 9 anew
}

// A stored notify_enc is enough to suppress the defaults: ult_ventana stays absent instead of
// being filled in.
TEST_F(StartSequenceTest, LaterRunsKeepThePreferences) {
  t.trt.prefs.set("app", "notify_enc", "SI");
  // Read after the set above, so that only writes made by the start would change it.
  const int writes = t.trt.prefs.writes;
  t.start();
  EXPECT_EQ(t.trt.prefs.writes, writes);
  EXPECT_FALSE(t.trt.prefs.get("app", "ult_ventana"));
  EXPECT_EQ(t.datos().activar_notificacion, "SI");
}

// An absent or empty last screen falls back to position 1, the same as "principal".
TEST_F(StartSequenceTest, RoutesAStoredHomeByTheLastScreen) {
  struct Case {
    std::optional<std::string> lastScreen;
    int pos;
    std::string ventana;
  };
  for (const Case& c : std::vector<Case>{{"medidor", 3, "medidor"},
                                         {"persi", 2, "persi"},
                                         {"principal", 1, "principal"},
                                         {std::nullopt, 1, "principal"},
                                         {"", 1, "principal"}}) {
    SCOPED_TRACE(c.lastScreen.value_or("(absent)"));
    // Each case needs an app of its own, because the stored home and the preferences would carry
    // over to the next one.
    TestApp app;
    app.http().hang("");
    ASSERT_TRUE(app.app->store->insertHome("ana", "clave", "1", "Casa"));
    app.trt.prefs.set("app", "notify_enc", "NO");
    if (c.lastScreen) app.trt.prefs.set("app", "ult_ventana", *c.lastScreen);
    app.start();

    EXPECT_EQ(app.datos().pos_ventana, c.pos);
    EXPECT_EQ(app.datos().user, "ana");
    EXPECT_EQ(app.datos().vivienda, "Casa");
    EXPECT_EQ(app.requests("tipos_de_dispositivos_de_usuario.php").size(), 1u);
    EXPECT_TRUE(app.hasText(" Ultima Ventana dentro de datos.user no nulo" + c.lastScreen.value_or("")));
    // The bar is shown; the device screens name themselves once they are built.
    EXPECT_TRUE(app.hasText("Principal"));
    EXPECT_TRUE(app.hasText("Programar"));
    // The name may still be unset at this point, so it is compared only when present; pos_ventana
    // above is checked in every case.
    if (app.g().ventana) {
      EXPECT_EQ(*app.g().ventana, c.ventana);
    }
    EXPECT_FALSE(app.hasText("Enlazar Dispositivos"));
    // The service hangs, so no error notice has been raised.
    EXPECT_EQ(app.datos().aviso_mostrado, "NO");
  }
}

TEST_F(StartSequenceTest, PrincipalReopensTheLastDeviceScreen) {
  storeHome();
  t.trt.prefs.set("app", {{"notify_enc", "NO"}, {"ult_ventana", "medidor"}});
  t.start();
  t.app->funcionesajustes->escenaprincipal();
  // The start had already set 3. Resetting it to 1 means that the 3 expected below must come from
  // the tap.
  t.datos().pos_ventana = 1;
  t.advance(1000);
  t.tap(12 + 60, 1240);
  EXPECT_EQ(t.datos().pos_ventana, 3);
  EXPECT_EQ(t.trt.prefs.get("app", "ult_ventana"), "medidor");
  EXPECT_FALSE(t.hasText("Ajustes de"));
}

TEST_F(StartSequenceTest, RunningAgainLeavesOneScreenAndOneSetOfStartTexts) {
  // No home: the link-device screen, twice.
  t.start();
  startAgain();
  EXPECT_EQ(count("Enlazar Dispositivos"), 1);
  EXPECT_EQ(images("images/color_fondo.png"), 1u);
  EXPECT_EQ(images("images/botones_inferiores.png"), 1u);
  EXPECT_EQ(count(" Inicio Principal "), 1);
  EXPECT_EQ(count(" Ultima Ventana: "), 1);
  t.app->funcionesajustes->escenaprincipal();
  startAgain();
  EXPECT_FALSE(t.hasText("Ajustes de"));
  EXPECT_EQ(images("images/color_fondo.png"), 1u);

  // A home stored meanwhile, another screen built: the start sequence replaces it.
  storeHome();
  // The zone appears in the settings title, which proves that this screen is up before the start
  // sequence runs over it.
  t.datos().zona = "Salon";
  t.app->funcionesajustes->escenaprincipal();
  ASSERT_TRUE(t.hasText("Ajustes de Salon"));
  startAgain();
  startAgain();
  EXPECT_FALSE(t.hasText("Ajustes de"));
  EXPECT_FALSE(t.hasText("Enlazar Dispositivos"));
  EXPECT_LE(images("images/color_fondo.png"), 1u);
  EXPECT_EQ(images("images/botones_inferiores.png"), 1u);
  EXPECT_EQ(count(" Inicio Principal "), 1);
  EXPECT_EQ(count(" Ultima Ventana: "), 1);
  // This text needs a stored home, so the two runs after storeHome() are what could have doubled
  // it.
  EXPECT_EQ(count(" Ultima Ventana dentro de datos.user no nulo"), 1);
}

TEST_F(StartSequenceTest, WifiScanAtLoadOnPhonesOtherThanIPhoneAndIPad) {
  struct Case {
    std::string model;
    int scans;
  };
  for (const Case& c : std::vector<Case>{{"Android", 1}, {"Desktop", 1}, {"iPhone", 0}, {"iPad", 0}}) {
    rt::TestRuntimeOptions o;
    o.device.model = c.model;
    // Wifi is present in all four cases, so the model alone decides whether a scan happens.
    o.withWifi = true;
    TestApp app(o);
    app.start();
    EXPECT_EQ(app.trt.wifi.scans, c.scans) << c.model;
  }
}

// The notice's five lines, top to bottom, as drawn.
std::vector<std::string> noticeLines(const TestApp& t) {
  // The top comes first in the pair, so sorting gives reading order whatever the order of drawing.
  // Empty lines are kept, as the draw list holds them too.
  std::vector<std::pair<float, std::string>> lines;
  for (auto& c : t.trt.scene->drawList())
    // The five lines of the standard box: tops 112 to 250 below its top at 350
    // (a line too wide for the box is drawn smaller, so size does not tell them).
    if (c.kind == rt::DrawKind::Text && c.font == rt::kSystemFont && c.y >= 350 + 112 && c.y <= 350 + 250)
      lines.push_back({c.y, c.text});
  std::sort(lines.begin(), lines.end());
  std::vector<std::string> out;
  for (auto& [y, text] : lines) out.push_back(text);
  return out;
}

TEST_F(StartSequenceTest, RemoteNotificationKeepsAShortAlertWholeAndCutsALongOneInThree) {
  t.start();
  struct Case {
    std::string alert;
    std::vector<std::string> lines;
  };
  const std::string hundred(100, 'x');
  for (const Case& c : std::vector<Case>{
           // Whole on the first line while it fits there at the full size.
           {"A2-T5", {"A2-T5", "", ""}},
           {"ab", {"ab", "", ""}},
           {"", {"", "", ""}},
           {"ñññ", {"ñññ", "", ""}},
           {"año nuevo", {"año nuevo", "", ""}},
           {"Dormitorio: persiana al 40%", {"Dormitorio: persiana al 40%", "", ""}},
           // Longer: cut in three, each cut moved to the nearest blank between its neighbours.
           {"Salón: calefacción encendida", {"Salón: ", "calefacción ", "encendida"}},
           {"Dormitorio: refrigeración apagada", {"Dormitorio: ", "refrigeración ", "apagada"}},
           {hundred, {std::string(33, 'x'), std::string(33, 'x'), std::string(34, 'x')}},
       }) {
    SCOPED_TRACE(c.alert);
    t.trt.audio.played.clear();
    t.trt.push.deliver(rt::PushEvent{"remote", c.alert});
    std::vector<std::string> expected = c.lines;
    expected.insert(expected.end(), {" ", " "});
    EXPECT_EQ(noticeLines(t), expected);
    EXPECT_TRUE(t.hasText("Notificacion Recibida"));
    EXPECT_TRUE(t.hasText(" Pulse para cerrar"));
    EXPECT_EQ(t.datos().aviso_mostrado, "SI");
    EXPECT_EQ(t.trt.audio.played, std::vector<std::string>{"tono.mp3"});
  }
  auto box = t.findText("Notificacion Recibida");
  EXPECT_EQ(box->y, 350 + 42);
}

// The event comes twice and must leave one text. It raises no notice, unlike a remote
// notification.
TEST_F(StartSequenceTest, RemoteRegistrationText) {
  t.start();
  t.trt.push.deliver(rt::PushEvent{"remoteRegistration", ""});
  t.trt.push.deliver(rt::PushEvent{"remoteRegistration", ""});
  EXPECT_EQ(count("Registro Remoto Realizado"), 1);
  // Beneath the screen built (the link-device screens here), as the start texts are.
  EXPECT_FALSE(t.hasText("Registro Remoto Realizado")) << t.allText();
  std::optional<VisibleText> found;
  for (auto& v : t.drawnTexts())
    if (v.text == "Registro Remoto Realizado") found = v;
  ASSERT_TRUE(found);
  EXPECT_EQ(found->y, 182);
  EXPECT_FLOAT_EQ(found->x + found->w / 2, 360);
  EXPECT_EQ(t.datos().aviso_mostrado, "NO");
  // Outside every screen group: the clean-up leaves it.
  t.app->funcionesbotonesinferiores->limpiarprevia();
  EXPECT_EQ(count("Registro Remoto Realizado"), 1);
}

TEST_F(StartSequenceTest, LocalNotificationChangesNothing) {
  t.start();
  const std::string before = t.allText();
  const size_t draws = t.trt.scene->drawList().size();
  t.trt.push.deliver(rt::PushEvent{"local", "hola"});
  // Lets pending work run first, so that a delayed effect would show up in the comparisons too.
  t.settle();
  EXPECT_EQ(t.allText(), before);
  // The count covers what the visible text cannot show, such as an added image or a covered text.
  EXPECT_EQ(t.trt.scene->drawList().size(), draws);
  EXPECT_TRUE(t.trt.audio.played.empty());
  EXPECT_EQ(t.datos().aviso_mostrado, "NO");
}

}  // namespace
}  // namespace zelvo::test
