#include <gtest/gtest.h>

#include "screens/homes/HomesFixture.h"
#include "screens/homes/HomesLayout.h"

namespace zelvo::test {
namespace {

constexpr const char* kMask = "••••••";
constexpr const char* kTypesPath = "/zelvo/php/tipos_de_dispositivos_de_usuario.php/";

struct HomesChooseTest : HomesTest {
  void SetUp() override {
    h.seed("ana", "pw-ana", "Casa", "1");
    h.seed("bob", "a-much-longer-password-of-bob", "Piso", "0");
  }
};

TEST_F(HomesChooseTest, ShowsTheCurrentHomeMaskedAndOneRowPerHome) {
  t.trt.prefs.set("app", "ult_ventana", "medidor");
  t.datos().pos_ventana = 3;
  h.open("seleccion");
  EXPECT_TRUE(h.exact(" La Vivienda Actual es: Casa"));
  EXPECT_TRUE(h.exact(" Usuario: ana"));
  EXPECT_TRUE(h.exact(std::string("      Contraseña: ") + kMask));
  EXPECT_TRUE(h.exact("Viviendas disponibles"));
  auto ana = h.exact("Casa   ana"), bob = h.exact("Piso   bob");
  ASSERT_TRUE(ana && bob);
  EXPECT_LT(ana->y, bob->y);  // table order
  EXPECT_EQ(h.count("Borrar"), 2);
  // "Borrar" sits at the right end of its own row.
  auto deleteButton = h.deleteButtonOf("Piso   bob");
  ASSERT_TRUE(deleteButton);
  EXPECT_GT(deleteButton->x, bob->x + bob->w);
  EXPECT_GT(deleteButton->x, 500);
  // The next routing opens the thermostat screen.
  EXPECT_EQ(t.trt.prefs.get("app", "ult_ventana"), "principal");
  EXPECT_EQ(t.datos().pos_ventana, 1);
}

TEST_F(HomesChooseTest, TheMaskIsTheSameWhateverThePassword) {
  h.open("seleccion");
  ASSERT_TRUE(h.exact(std::string("      Contraseña: ") + kMask));
  h.store().markCurrent("bob");  // a password of another length
  h.open("seleccion");
  EXPECT_TRUE(h.exact(" Usuario: bob"));
  EXPECT_TRUE(h.exact(std::string("      Contraseña: ") + kMask));
}

TEST(HomesChooseEmpty, WithoutACurrentHomeTheNoticeShowsInstead) {
  HomesApp h;
  h.t.trt.prefs.set("app", "ult_ventana", "persi");
  h.open("seleccion");
  EXPECT_TRUE(h.exact("No hay Vivienda Asociada"));
  EXPECT_TRUE(h.exact(" No encontramos ningun "));
  EXPECT_FALSE(h.exact(" Seleccion de Viviendas "));
  EXPECT_EQ(h.count("Borrar"), 0);
  // Shown all the same, so stored all the same.
  EXPECT_EQ(h.t.trt.prefs.get("app", "ult_ventana"), "principal");
}

// Sixteen homes, one of them with a name far too long for its row.
struct HomesManyTest : HomesTest {
  static constexpr const char* kLong = "Apartamento de la playa de Gandia con terraza grande";
  void SetUp() override {
    h.seed("ana", "pw-ana", kLong, "1");
    for (int i = 1; i < 16; ++i) h.seed("user" + std::to_string(i), "pw", "Casa " + std::to_string(i));
    h.open("seleccion");
  }
  std::string row(int i) const {
    return i == 0 ? std::string() : "Casa " + std::to_string(i) + "   user" + std::to_string(i);
  }
  // A finger from (360, y0) to (360, y1), a step every 16 ms.
  void drag(float y0, float y1) {
    t.press(360, y0);
    for (int i = 1; i <= 10; ++i) t.move(360, y0 + (y1 - y0) * float(i) / 10);
    t.release(360, y1);
    t.advance(500);
  }
  // Every row text and "Borrar" in sight: above the bar, inside the card, text clear of its button.
  void expectTidy() {
    for (auto& v : t.texts()) {
      const bool rowText = v.text.find("   user") != std::string::npos || v.text.find("   ana") != std::string::npos;
      if (!rowText && v.text != "Borrar") continue;
      SCOPED_TRACE(v.text);
      EXPECT_LE(v.y + v.h, homes::layout::kListEnd);
      EXPECT_LE(v.x + v.w, homes::layout::kCardX + homes::layout::kCardW);
      if (rowText) {
        auto deleteButton = h.deleteButtonOf(v.text);
        ASSERT_TRUE(deleteButton);
        EXPECT_LT(v.x + v.w, deleteButton->x);
      }
    }
  }
};

TEST_F(HomesManyTest, TheListScrollsUnderADragThatChoosesNothingAndLongNamesAreCut) {
  ASSERT_TRUE(h.exact(row(1)));
  EXPECT_FALSE(h.exact(row(15))) << "the last rows are out of sight, not under the bar";
  expectTidy();
  // The long name is cut, in its row and in the current home's panel, and kept whole in the store.
  bool cutRow = false, cutPanel = false;
  for (auto& v : t.texts()) {
    cutRow |= v.text.rfind("Apartamento de la", 0) == 0 && v.text.size() > 3 && v.text.find("…") != std::string::npos;
    cutPanel |= v.text.rfind(" La Vivienda Actual es: Apartamento", 0) == 0 && v.text.find("…") != std::string::npos;
    if (v.y < homes::layout::kListEnd) {
      EXPECT_LE(v.x + v.w, 700) << v.text;
    }
  }
  EXPECT_TRUE(cutRow) << t.allText();
  EXPECT_TRUE(cutPanel) << t.allText();

  // Dragging up from a row scrolls the list and chooses nothing.
  drag(1000, 500);
  EXPECT_EQ(t.g().ventana, "usuarios");
  EXPECT_EQ(t.datos().user, "ana");
  EXPECT_FALSE(t.datos().aviso_mostrado == "SI");
  drag(1000, 300);
  ASSERT_TRUE(h.exact(row(15))) << t.allText();
  EXPECT_FALSE(h.exact(row(1)));
  expectTidy();

  // A drag that begins on "Borrar" scrolls too and asks nothing.
  auto deleteButton = h.deleteButtonOf(row(12));
  ASSERT_TRUE(deleteButton);
  t.press(deleteButton->x + deleteButton->w / 2, deleteButton->y + deleteButton->h / 2);
  for (int i = 1; i <= 10; ++i)
    t.move(deleteButton->x + deleteButton->w / 2, deleteButton->y + deleteButton->h / 2 + 30.0f * float(i));
  t.release(deleteButton->x + deleteButton->w / 2, deleteButton->y + deleteButton->h / 2 + 300);
  t.advance(500);
  EXPECT_FALSE(h.exact("Borrar Vivienda"));
  drag(1000, 300);

  // "Borrar" of the last row, held with a shaking finger: one question, for that home.
  deleteButton = h.deleteButtonOf(row(15));
  ASSERT_TRUE(deleteButton);
  const float bx = deleteButton->x + deleteButton->w / 2, by = deleteButton->y + deleteButton->h / 2;
  t.press(bx, by);
  for (int i = 0; i < 20; ++i) t.move(bx + float(i % 3), by + float(i % 5));
  t.advance(2000);
  t.release(bx, by);
  t.advance(200);
  EXPECT_EQ(h.count("Borrar Vivienda"), 1);
  h.answer("SI");
  EXPECT_EQ(h.rows().size(), 15u);
  for (auto& r : h.rows()) EXPECT_EQ(r.find("user15|"), std::string::npos) << r;
  EXPECT_TRUE(h.exact("Datos Eliminados"));
  h.tapExact(" Pulse para cerrar");
  t.advance(500);

  // The list stayed near the end; a tap on a row chooses that home.
  ASSERT_TRUE(h.exact(row(14))) << t.allText();
  ASSERT_TRUE(t.tapText(row(14)));
  EXPECT_EQ(t.datos().user, "user14");
  EXPECT_EQ(t.g().ventana, "principal");
}

TEST_F(HomesChooseTest, ChoosingAHomeRerunsTheStartSequenceOnTheThermostatScreen) {
  h.open("seleccion");
  t.datos().idzelvo = "Z-ana";
  t.datos().zona = "Salon";
  t.http().clearRequests();
  auto row = h.exact("Piso   bob");
  ASSERT_TRUE(row);
  // It acts at the start of the touch.
  t.press(row->x + row->w / 2, row->y + row->h / 2);
  EXPECT_EQ(h.rows(), (std::vector<std::string>{"ana||0|Casa", "bob||1|Piso"}));
  EXPECT_EQ(t.datos().user, "bob");
  EXPECT_EQ(t.datos().pass, "a-much-longer-password-of-bob");
  EXPECT_EQ(t.datos().vivienda, "Piso");
  EXPECT_NE(t.datos().idzelvo, "Z-ana");
  EXPECT_NE(t.datos().zona, "Salon");
  EXPECT_EQ(t.g().ventana, "principal");
  EXPECT_EQ(t.datos().pos_ventana, 1);
  EXPECT_FALSE(h.exact("Viviendas disponibles"));
  auto types = t.requests(kTypesPath);
  ASSERT_EQ(types.size(), 1u);
  EXPECT_NE(types[0].find("user=bob&"), std::string::npos);
  t.release(row->x + row->w / 2, row->y + row->h / 2);
  EXPECT_EQ(t.g().ventana, "principal");
}

TEST_F(HomesChooseTest, ATouchWithin150msOfTheLastOneChoosesNothing) {
  h.open("seleccion");
  t.g().pretime = t.trt.clock.now() - 100;
  ASSERT_TRUE(t.tapText("Piso   bob"));
  EXPECT_EQ(h.rows(), (std::vector<std::string>{"ana||1|Casa", "bob||0|Piso"}));
  EXPECT_EQ(t.g().ventana, "usuarios");
}

TEST_F(HomesChooseTest, ReopenedAfterAChoiceTheScreenListsEveryHome) {
  h.open("seleccion");
  ASSERT_TRUE(t.tapText("Piso   bob"));
  h.open("seleccion");
  EXPECT_TRUE(h.exact("Casa   ana"));
  EXPECT_TRUE(h.exact("Piso   bob"));
  EXPECT_TRUE(h.exact(" La Vivienda Actual es: Piso"));
}

}  // namespace
}  // namespace zelvo::test
