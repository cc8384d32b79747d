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

}  // namespace
}  // namespace zelvo::test
