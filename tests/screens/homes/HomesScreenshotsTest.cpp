// The homes screen with the real fonts and artwork, matched with its golden image.
#include <gtest/gtest.h>

#include "screens/homes/HomesFixture.h"
#include "support/Golden.h"
#include "support/SdlBackend.h"

namespace zelvo::test {
namespace {

struct HomesScreenshotsTest : SdlBackend, ::testing::Test {
  HomesApp h{options()};
};

TEST_F(HomesScreenshotsTest, ChoiceSectionMatchesItsGolden) {
  ASSERT_TRUE(frontend);
  h.seed("ana", "clave-ana", "Casa", "1");
  h.seed("beto", "clave-beto", "Apartamento");
  h.seed("carla", "clave-carla", "Chalet");
  h.store().SQLtoVariables();
  h.open("seleccion");
  const std::string path = (shotsDir() / "viviendas-seleccion.png").string();
  ASSERT_TRUE(h.t.trt.loop().screenshot(path)) << path;
  EXPECT_TRUE(matchesGolden(path, "viviendas-seleccion"));
}

TEST_F(HomesScreenshotsTest, ManyHomesScrolledHalfwayMatchItsGolden) {
  // Rows cut at both ends of the list's window, and a long name cut short of "Borrar".
  ASSERT_TRUE(frontend);
  h.seed("ana", "clave-ana", "Apartamento de la playa de Gandia con terraza grande", "1");
  for (int i = 1; i < 16; ++i)
    h.seed("user" + std::to_string(i), "pw",
           i == 5 ? "Casa de campo de los abuelos en la sierra de Cazorla" : "Casa " + std::to_string(i));
  h.open("seleccion");
  h.t.press(360, 1000);
  for (int i = 1; i <= 10; ++i) h.t.move(360, 1000 - 23.0f * float(i));
  h.t.release(360, 770);
  h.t.advance(500);
  const std::string path = (shotsDir() / "viviendas-muchas.png").string();
  ASSERT_TRUE(h.t.trt.loop().screenshot(path)) << path;
  EXPECT_TRUE(matchesGolden(path, "viviendas-muchas"));
}

}  // namespace
}  // namespace zelvo::test
