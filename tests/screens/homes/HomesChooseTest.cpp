#include <gtest/gtest.h>

#include "screens/homes/HomesFixture.h"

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
  auto borrar = h.borrarOf("Piso   bob");
  ASSERT_TRUE(borrar);
  EXPECT_GT(borrar->x, bob->x + bob->w);
  EXPECT_GT(borrar->x, 500);
  // The next routing opens the thermostat screen.
  EXPECT_EQ(t.trt.prefs.get("app", "ult_ventana"), "principal");
  EXPECT_EQ(t.datos().pos_ventana, 1);
}

TEST_F(HomesChooseTest, TheMaskIsTheSameWhateverThePassword) {
  h.open("seleccion");
  ASSERT_TRUE(h.exact(std::string("      Contraseña: ") + kMask));
  h.store().marcarActual("bob");  // a password of another length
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

TEST_F(HomesChooseTest, ManyHomesStayAboveTheBarAndClearOfTheirButtons) {
  for (int i = 0; i < 12; ++i) h.seed("user" + std::to_string(i), "pw", "Vivienda numero " + std::to_string(i));
  h.open("seleccion");
  ASSERT_EQ(h.count("Borrar"), 14);
  for (int i = 0; i < 12; ++i) {
    const std::string row = "Vivienda numero " + std::to_string(i) + "   user" + std::to_string(i);
    SCOPED_TRACE(row);
    auto text = h.exact(row);
    auto borrar = h.borrarOf(row);
    ASSERT_TRUE(text && borrar);
    EXPECT_LT(text->x + text->w, borrar->x);
    EXPECT_LE(borrar->y + borrar->h, 1160);
  }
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
