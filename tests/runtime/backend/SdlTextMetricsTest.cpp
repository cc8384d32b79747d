// Text measuring with SDL_ttf.
#include <chrono>
#include <optional>
#include <tuple>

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

TEST(SdlTextMetricsTest, FontsNotAskedForInASecondAreClosedAndMeasureAlikeOpenedAgain) {
  test::TestAssets assets;
  SdlTextMetrics m(assets.str()), kept(assets.str());
  const auto start = std::chrono::steady_clock::now();
  m.measure("system", 22, "Temp. Maxima");
  m.measure("mifuente.otf", 58, "23,5º");
  ASSERT_EQ(m.fonts().openFonts(), 2u);
  // Asked for within the second: kept, and the loop is told when they can go.
  const std::optional<int> next = m.fonts().closeIdle(start + std::chrono::milliseconds(SdlFonts::kIdleMs - 100));
  EXPECT_EQ(m.fonts().openFonts(), 2u);
  ASSERT_TRUE(next);
  EXPECT_GE(*next, 100);
  EXPECT_LT(*next, SdlFonts::kIdleMs);
  const auto later = std::chrono::steady_clock::now() + std::chrono::milliseconds(SdlFonts::kIdleMs);
  // A font the last frame shows a text in stays however long nothing asks for it.
  m.fonts().newFrame();
  m.fonts().shown("system", 22.2f);
  EXPECT_FALSE(m.fonts().closeIdle(later)) << "nothing left to close later";
  EXPECT_EQ(m.fonts().openFonts(), 1u);
  m.fonts().newFrame();  // a frame without it: the screen was left
  m.fonts().closeIdle(later);
  EXPECT_EQ(m.fonts().openFonts(), 0u);
  // New texts at those sizes open them again, and measure as fonts never closed do.
  for (const auto& [font, size, text] : {std::tuple{"system", 22.f, "Temp. Minima"}, {"mifuente.otf", 58.f, "19,0º"}}) {
    SCOPED_TRACE(text);
    const TextSize again = m.measure(font, size, text), never = kept.measure(font, size, text);
    EXPECT_GT(again.width, 0);
    EXPECT_FLOAT_EQ(again.width, never.width);
    EXPECT_FLOAT_EQ(again.height, never.height);
  }
  EXPECT_EQ(m.fonts().openFonts(), 2u);
}

}  // namespace
}  // namespace rt
