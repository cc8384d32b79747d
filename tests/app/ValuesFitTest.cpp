// Values from a reply or a setting that are wider than their box: each is shrunk,
// then cut with "…", and stays inside its box, clear of the buttons, pictures and
// swatches beside it; what is sent stays the value itself.
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "screens/device/DeviceScreenFixture.h"
#include "screens/programming/ProfileEditor.h"
#include "screens/programming/ProgrammingScreen.h"
#include "screens/settings/SettingsScreen.h"
#include "screens/statistics/StatisticsScreen.h"
#include "shell/BottomBar.h"
#include "support/SdlBackend.h"

namespace zelvo::test {
namespace {

const std::string kHuge = "1e308";
const std::string kHugeDigits = "1" + std::string(308, '0');

struct ValuesFitTest : DeviceScreenTest {
  explicit ValuesFitTest(const rt::TestRuntimeOptions& options = {}) : DeviceScreenTest(options) {}
  // The visible text that starts with `head` (the first, or the one with its top below `below`).
  std::optional<VisibleText> texto(const std::string& head, float below = -1) const {
    for (const auto& v : t.texts())
      if (v.text.rfind(head, 0) == 0 && v.y > below) return v;
    return std::nullopt;
  }
  // `v` lies within [left, right] and is the whole `full`, or its start cut with "…".
  static void expectFits(const std::optional<VisibleText>& v, float left, float right, const std::string& full) {
    ASSERT_TRUE(v) << full.substr(0, 20);
    EXPECT_GE(v->x, left) << v->text.substr(0, 20);
    EXPECT_LE(v->x + v->w, right) << v->text.substr(0, 20);
    const std::string cut = "…";
    if (v->text != full) {
      ASSERT_GT(v->text.size(), cut.size()) << v->text;
      EXPECT_EQ(v->text.substr(v->text.size() - cut.size()), cut) << v->text;
      EXPECT_EQ(full.rfind(v->text.substr(0, v->text.size() - cut.size()), 0), 0u) << v->text;
    }
  }
  void ajustes() {
    ASSERT_TRUE(t.tapText("Ajustes"));
    t.advance(SettingsScreen::kBlockCheckMs + 50);
  }
};

// A stepper's value lies between its two pairs of buttons (244 to 476).
TEST_F(ValuesFitTest, SettingsSteppersKeepTheirValueBetweenTheButtons) {
  struct Case {
    const char* what;
    std::string histe, tempmin, diferencial;
  } cases[] = {
      {"huge", kHuge, kHuge, kHuge},
      {"many digits", "21.55555555555555555", "7.123456789", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t.app->funcionesbotonesinferiores->limpiarprevia();
    ThermostatRow r;
    r.histe = c.histe, r.tempmin = c.tempmin, r.diferencial = c.diferencial;
    thermostatsReplyWith({r});
    openThermostat();
    ajustes();
    const auto first = texto(c.histe == kHuge ? "1000" : "21.5");
    ASSERT_TRUE(first);
    EXPECT_GE(first->x, 244);
    EXPECT_LE(first->x + first->w, 476);
    for (const auto& v : t.texts())
      if (v.y > first->y - 1 && v.y < 900 && (v.text.rfind("1000", 0) == 0 || v.text.rfind("21.5", 0) == 0)) {
        EXPECT_GE(v.x, 244) << v.text;
        EXPECT_LE(v.x + v.w, 476) << v.text;
      }
  }
}

TEST_F(ValuesFitTest, ASevenCharacterMeterTargetFitsWholeAndIsSentAsItIs) {
  ShortRow m;
  m.id = "M1", m.zona = "Casa", m.valueText = "850", m.targetText = "1962.55", m.typeCode = "CONSU";
  meters({m});
  openMeter();
  ajustes();
  // "1962.55" and "KW" side by side between the buttons.
  const auto value = texto("1962.55");
  const auto unit = texto("KW");
  expectFits(value, 244, 476, "1962.55");
  EXPECT_EQ(value->text, "1962.55") << "it fits when shrunk: not cut";
  ASSERT_TRUE(unit);
  EXPECT_LE(unit->x + unit->w, 476);
  EXPECT_GE(unit->x, value->x + value->w);
  t.http().reply("cambiar_consumo_mensual", "#");
  t.advance(200);
  ASSERT_TRUE(t.tapText("Enviar"));
  t.settle();
  const auto sent = t.requests("cambiar_consumo_mensual");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0].find("&consumo=1962.55&"), std::string::npos) << sent[0];
}

// With the real fonts, where the widths that crowd are the ones a person sees.
struct ValuesFitRealFontsTest : SdlBackend, ValuesFitTest {
  ValuesFitRealFontsTest() : ValuesFitTest(options()) {}
};

TEST_F(ValuesFitTest, BlindsOpeningsStayInsideTheirCards) {
  ShortRow p;
  p.valueText = kHuge, p.targetText = kHuge;
  ShortRow q = p;
  q.id = "P2";
  blindsReplyWith({p, q});
  openBlinds();
  // The cards: 50 to 350 and 370 to 670, at the block's card line.
  std::vector<VisibleText> values;
  for (const auto& v : t.texts())
    if (v.text.rfind("1000", 0) == 0) values.push_back(v);
  ASSERT_EQ(values.size(), 2u);
  expectFits(values[0], 50, 350, kHugeDigits + "%");
  expectFits(values[1], 370, 670, kHugeDigits + "%");
  // The rows' columns, centred on 400 and 560, keep clear of each other.
  const auto row = texto("1e308%");
  ASSERT_TRUE(row);
  EXPECT_GE(row->x, 330);
  EXPECT_LE(row->x + row->w, 470);
}

TEST_F(ValuesFitTest, MeterValuesStayInsideThePanel) {
  ShortRow m;
  m.id = "M1", m.zona = "Casa", m.valueText = kHuge, m.targetText = kHuge, m.typeCode = "CONSU";
  t.http().reply("calcular_consumo.php", "#" + kHuge);
  meters({m});
  openMeter();
  t.advance(6500 * 2);
  // The month so far on the left half, the target on the right, the instantaneous
  // value in the middle of the panel.
  expectFits(texto("Consumo: 1"), 40, 240, "Consumo: " + kHuge + "W/h");
  const auto forecast = texto("Prevision: ");
  ASSERT_TRUE(forecast);
  EXPECT_GE(forecast->x, 245);
  EXPECT_LE(forecast->x + forecast->w, 475);
  expectFits(texto("1000", 600), 105, 615, kHugeDigits);
  std::optional<VisibleText> target;
  for (const auto& v : t.texts())
    if (v.text.rfind("1000", 0) == 0 && v.x > 300 && v.y < 600) target = v;
  expectFits(target, 480, 680, kHugeDigits + "W/h");
}

TEST_F(ValuesFitRealFontsTest, MeterTableNamesShrinkBeforeTheyAreCut) {
  // Wider than the name column at the row's size, narrow enough at two thirds of it.
  ShortRow a;
  a.id = "M1", a.zona = "Medidor salón", a.valueText = "10", a.targetText = "300", a.typeCode = "CONSU";
  ShortRow b = a;
  b.id = "M2", b.zona = "Medidor de la casa de campo grande";
  t.http().reply("calcular_consumo.php", "#150");
  meters({a, b});
  openMeter();
  t.advance(6500 * 2);
  const auto whole = texto("Medidor s", 800);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->text, "Medidor salón");
  const auto cut = texto("Medidor d", 800);
  ASSERT_TRUE(cut);
  EXPECT_NE(cut->text, "Medidor de la casa de campo grande") << "too long even when shrunk";
  const auto instant = texto("10 Kwh");
  ASSERT_TRUE(instant);
  EXPECT_LE(whole->x + whole->w, instant->x);
  EXPECT_LE(cut->x + cut->w, instant->x);
}

TEST_F(ValuesFitTest, AProfileValueKeepsClearOfItsColour) {
  t.http().reply("obtenerdatosprogramacion_hash.php", [] {
    std::string s = "1#C";
    for (int i = 0; i < 7; ++i) s += std::string(96, '0') + ",";
    return s;
  }());
  t.http().reply("obtenerrangosdetemperatura_hash.php",
                 "#,0,21.555555555555555555555555555,1,21,2,16,3,20,4,18,5,19,6,22,7,23,8,15,9,24,");
  d().idzelvo = "T1", d().zona = "Salon", d().tempsel = 21, d().tipo_de_dispostivo = "ZELVO";
  d().histe = "0.5", d().calref = "C";
  g().ventana = "zelvo";
  t.app->funcioneszelvo->escenaprincipal();
  t.advance(800);
  ASSERT_TRUE(t.tapText("Perfil Temp."));
  t.advance(200);
  const auto row = texto("21.5");
  ASSERT_TRUE(row);
  // The row's swatch: the first row image.
  std::optional<rt::DrawCommand> swatch;
  for (const auto& c : t.trt.scene->drawList())
    if (c.kind == rt::DrawKind::Image && c.image == "images/fondorango0.png" && std::fabs(c.y - row->y) < 20)
      swatch = c;
  ASSERT_TRUE(swatch);
  EXPECT_LE(row->x + row->w, swatch->x);
  // The selected value between its step buttons (220 to 500).
  std::optional<VisibleText> selected;
  for (const auto& v : t.texts())
    if (v.text.rfind("21.5", 0) == 0 && v.y > ProfileEditor::kValueY - 20) selected = v;
  ASSERT_TRUE(selected);
  EXPECT_GE(selected->x, 220);
  EXPECT_LE(selected->x + selected->w, 500);
}

TEST_F(ValuesFitRealFontsTest, StatisticsLabelsKeepClearOfTheirPictures) {
  t.http().reply("/zelvo/estadisticas/",
                 "#T1,21.1,el 17/12 19:49,15.5,el 17/12 23:29,17.9,3,2,1h 0min,59min,505,495,"
                 "Del 16/12/2026 10:00 al 23/12/2026 10:00,22,16,2000,0,");
  d().idzelvo = "T1", d().zona = "Salon", d().tipo_de_dispostivo = "CONSU";
  t.app->funcionesestadisticas->escenaprincipal();
  t.advance(1000);
  ASSERT_TRUE(t.tapText("Ult.7 Dias"));
  t.settle();
  // The rising picture at 26 to 70, the falling one at 650 to 694: each label 10
  // points clear of it, and of its neighbours.
  for (const auto& [label, left, right] :
       {std::tuple{"Consumo Maximo", 80.0f, 255.0f}, std::tuple{"Consumo. Media", 255.0f, 465.0f},
        std::tuple{"Consumo Minima", 465.0f, 640.0f}}) {
    SCOPED_TRACE(label);
    expectFits(texto(label), left, right, label);
  }
}

}  // namespace
}  // namespace zelvo::test
