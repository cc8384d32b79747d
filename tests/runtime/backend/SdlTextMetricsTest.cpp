// Text measuring with SDL_ttf, and the renderer's bounded text cache.
#include <SDL.h>

#include <gtest/gtest.h>

#include "runtime/backend/BackendTestDirs.h"
#include "runtime/sdl/SdlRenderer.h"
#include "runtime/sdl/SdlTextMetrics.h"

namespace rt {
namespace {

TEST(SdlTextMetricsTest, WidthGrowsWithTextAndSize) {
  test::TestAssets assets;
  SdlTextMetrics m(assets.str());
  for (const char* font : {"mifuente.otf", "system", "system-bold"}) {
    SCOPED_TRACE(font);
    float previous = 0;
    for (const char* t : {"2", "21", "21.5", "21.5 ºC"}) {
      TextSize s = m.measure(font, 30, t);
      EXPECT_GT(s.width, previous) << t;
      EXPECT_GT(s.height, 30 * 0.9f);
      EXPECT_LT(s.height, 30 * 1.6f);
      previous = s.width;
    }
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
  TextSize missing = m.measure("no-existe.otf", 30, "abc");
  EXPECT_FLOAT_EQ(missing.width, 0);
  EXPECT_FLOAT_EQ(missing.height, 0);
}

TEST(SdlTextMetricsTest, RendererTextCacheStaysBounded) {
  test::TestAssets assets;
  SdlFonts fonts(assets.str());
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(sdl, nullptr);
  {
    SdlRenderer renderer(sdl, fonts, nullptr);
    DrawCommand c;
    c.kind = DrawKind::Text;
    c.font = "system";
    c.fontSize = 24;
    c.fill = Color{255, 255, 255, 255};
    for (size_t i = 0; i < SdlRenderer::kTextCacheBound + 300; ++i) {
      c.text = "Hora " + std::to_string(i);
      renderer.draw({c});
      EXPECT_LE(renderer.cachedTexts(), SdlRenderer::kTextCacheBound);
    }
    // An evicted text is made again and still drawn.
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    c.text = "Hora 0";
    renderer.draw({c});
    SDL_RenderFlush(sdl);
    int lit = 0;
    auto* px = static_cast<uint32_t*>(surface->pixels);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 200; ++x) lit += (px[y * (surface->pitch / 4) + x] & 0xffffff) != 0;
    EXPECT_GT(lit, 50);
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace rt
