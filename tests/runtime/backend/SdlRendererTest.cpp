// SdlRenderer's caches stay bounded over long runs of changing texts and shapes,
// and what they evicted is made again when needed.
#include <SDL.h>

#include <gtest/gtest.h>

#include "runtime/backend/BackendTestDirs.h"
#include "runtime/sdl/SdlFonts.h"
#include "runtime/sdl/SdlRenderer.h"

namespace rt {
namespace {

class SdlRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGB888);
    sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr);
    renderer = std::make_unique<SdlRenderer>(sdl, fonts, nullptr);
  }
  void TearDown() override {
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  // Clears, draws and sums the red channel, in pixels, over the top-left 200 x 100.
  double drawAndCount(const DrawList& list) {
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    renderer->draw(list);
    SDL_RenderFlush(sdl);
    double lit = 0;
    auto* px = static_cast<uint32_t*>(surface->pixels);
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x) lit += double((px[y * (surface->pitch / 4) + x] >> 16) & 0xff) / 255;
    return lit;
  }

  test::TestAssets assets;
  SdlFonts fonts{assets.str()};
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<SdlRenderer> renderer;
};

TEST_F(SdlRendererTest, TextCacheStaysBounded) {
  DrawCommand c;
  c.kind = DrawKind::Text;
  c.font = "system";
  c.fontSize = 24;
  c.fill = Color{255, 255, 255, 255};
  for (size_t i = 0; i < SdlRenderer::kTextCacheBound + 300; ++i) {
    c.text = "Hora " + std::to_string(i);
    renderer->draw({c});
    ASSERT_LE(renderer->cachedTexts(), SdlRenderer::kTextCacheBound);
  }
  c.text = "Hora 0";  // long evicted
  EXPECT_GT(drawAndCount({c}), 50);
}

TEST_F(SdlRendererTest, ShapeCacheStaysBounded) {
  DrawCommand c;
  c.kind = DrawKind::Circle;
  c.fill = Color{255, 255, 255, 255};
  for (size_t i = 0; i < SdlRenderer::kShapeCacheBound + 300; ++i) {
    c.w = c.h = 20 + float(i) * 0.01f;  // a growing circle: a new texture each frame
    renderer->draw({c});
    ASSERT_LE(renderer->cachedShapes(), SdlRenderer::kShapeCacheBound);
  }
  c.w = c.h = 20;
  EXPECT_NEAR(drawAndCount({c}), 3.14159 * 10 * 10, 4);
}

}  // namespace
}  // namespace rt
