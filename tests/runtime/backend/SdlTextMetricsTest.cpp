// Text measuring with SDL_ttf.
#include <gtest/gtest.h>

#include "runtime/backend/BackendTestDirs.h"
#include "runtime/sdl/SdlTextMetrics.h"

namespace rt {
namespace {

// Measures strings with SdlTextMetrics over the test assets and compares the sizes with each other
// or with loose limits, since exact widths depend on the fonts. Each test builds its own metrics
// object on the assets folder.
TEST(SdlTextMetricsTest, WidthGrowsWithTextAndSize) {
  test::TestAssets assets;
  SdlTextMetrics m(assets.str());
  for (const char* font : {"mifuente.otf", "system", "system-bold"}) {
    SCOPED_TRACE(font);
    float previous = 0;
    for (const char* t : {"2", "21", "21.5", "21.5 ºC"}) {
      TextSize s = m.measure(font, 30, t);
      EXPECT_GT(s.width, previous) << t;
      // Line height must stay near the font size: between 27 and 48 for size 30.
      EXPECT_GT(s.height, 30 * 0.9f);
      EXPECT_LT(s.height, 30 * 1.6f);
      previous = s.width;
    }
    // Starts over because the next loop compares sizes of one word, not growing strings.
    previous = 0;
    for (float size : {12.f, 20.f, 30.f, 60.f}) {
      TextSize s = m.measure(font, size, "Termostato");
      EXPECT_GT(s.width, previous) << size;
      previous = s.width;
    }
  }
}

TEST(SdlTextMetricsTest, SpanishCharactersAndEdgeCases) {
  test::TestAssets assets;
  SdlTextMetrics m(assets.str());
  TextSize spanish = m.measure("system", 30, "ñº¿¡");
  EXPECT_GT(spanish.width, 4 * 5.f);
  // Each of the four is one glyph, not one per UTF-8 byte.
  EXPECT_LT(spanish.width, m.measure("system", 30, "ñº¿¡ñº¿¡").width);
  EXPECT_GT(m.measure("system-bold", 30, "Consumo").width, m.measure("system", 30, "Consumo").width);
  EXPECT_FLOAT_EQ(m.measure("system", 30, "").width, 0);
  EXPECT_GT(m.measure("system", 30, "").height, 0);
  // Fractional sizes round to the nearest point size.
  EXPECT_FLOAT_EQ(m.measure("system", 29.6f, "abc").width, m.measure("system", 30, "abc").width);
  // A font that is not found gives zero height too, whereas empty text in a known font keeps its
  // line height.
  TextSize missing = m.measure("no-existe.otf", 30, "abc");
  EXPECT_FLOAT_EQ(missing.width, 0);
  EXPECT_FLOAT_EQ(missing.height, 0);
}

}  // namespace
}  // namespace rt
