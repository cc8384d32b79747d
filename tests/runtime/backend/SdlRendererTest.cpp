// SdlRenderer's caches stay bounded over long runs of changing texts and shapes,
// and what they evicted is made again when needed. Its shortcuts on a software
// surface (copying what is opaque, scaling an image once, keeping only a text's
// ink) give the very pixels of a plain blended draw of each command. On a target
// smaller than the canvas (the default window), pieces meet without seams.
#include <algorithm>
#include <chrono>
#include <cmath>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "runtime/backend/BackendTestDirs.h"
#include "runtime/sdl/Bitmap.h"
#include "runtime/sdl/SdlFonts.h"
#include "runtime/sdl/SdlRenderer.h"
#include "runtime/sdl/SdlTextMetrics.h"
#include "runtime/sdl/ShapeRaster.h"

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

TEST_F(SdlRendererTest, TextsDrawAlikeAfterTheirFontWasClosedIdle) {
  DrawCommand c;
  c.kind = DrawKind::Text;
  c.font = "system";
  c.fontSize = 24;
  c.fill = Color{255, 255, 255, 255};
  c.text = "Temp. Maxima";
  const double lit = drawAndCount({c});
  ASSERT_GT(lit, 50);
  fonts.closeIdle(std::chrono::steady_clock::now() + std::chrono::milliseconds(SdlFonts::kIdleMs));
  ASSERT_EQ(fonts.openFonts(), 0u);
  // A renderer with no texture of it yet opens the font again.
  renderer = std::make_unique<SdlRenderer>(sdl, fonts, nullptr);
  EXPECT_DOUBLE_EQ(drawAndCount({c}), lit);
  EXPECT_EQ(fonts.openFonts(), 1u);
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

// Two images in the test assets: an opaque gradient, and a card whose inside is
// opaque and whose 10-pixel rim fades out, like the app's panels and buttons.
void writeTestImages(const std::string& dir) {
  Bitmap opaque{300, 200, {}};
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) opaque.pixels.push_back(Color{uint8_t(x * 255 / 299), uint8_t(y), 90, 255});
  ASSERT_TRUE(opaque.savePng(dir + "/images/opaque.png"));
  Bitmap card{200, 120, {}};
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 200; ++x) {
      int rim = std::min(std::min(x, 199 - x), std::min(y, 119 - y));
      card.pixels.push_back(Color{40, uint8_t(100 + y), uint8_t(x), uint8_t(rim >= 10 ? 255 : rim * 25)});
    }
  ASSERT_TRUE(card.savePng(dir + "/images/card.png"));
}

DrawCommand image(const std::string& file, float x, float y, float w, float h, float alpha = 1) {
  DrawCommand c;
  c.kind = DrawKind::Image;
  c.image = "images/" + file;
  c.x = x, c.y = y, c.w = w, c.h = h, c.alpha = alpha;
  return c;
}

DrawCommand text(const std::string& s, float x, float y, float size, float alpha = 1) {
  DrawCommand c;
  c.kind = DrawKind::Text;
  c.text = s;
  c.font = "system";
  c.fontSize = size;
  c.x = x, c.y = y, c.alpha = alpha;
  c.fill = Color{20, 40, 200, 255};
  return c;
}

DrawCommand rounded(float x, float y, float w, float h, float radius, float alpha = 1) {
  DrawCommand c;
  c.kind = DrawKind::RoundedRect;
  c.x = x, c.y = y, c.w = w, c.h = h, c.radius = radius, c.alpha = alpha;
  c.hasFill = true;
  c.fill = Color{255, 255, 255, 255};
  c.stroke = Color{168, 180, 196, 255};
  c.strokeWidth = 2;
  return c;
}

class SdlRendererPixelsTest : public SdlRendererTest {
 protected:
  // Stripes of changing colour, so that any blend shows in the result.
  void background(SDL_Surface* s) {
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
    for (int i = 0; i < 64; ++i) {
      SDL_Rect band{0, i * 20, 720, 20};
      SDL_FillRect(s, &band, SDL_MapRGB(s->format, uint8_t(i * 4), uint8_t(255 - i * 3), uint8_t(i * 37)));
    }
  }
  SDL_Texture* reference(SDL_Surface* made) {
    SDL_Texture* t = made ? SDL_CreateTextureFromSurface(plain, made) : nullptr;
    if (made) SDL_FreeSurface(made);
    if (t) {
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
  }
  // The frame drawn the plain way: every command one blended copy of a texture
  // made from the whole source, scaled to its box by the renderer.
  void drawPlain(const DrawList& list) {
    for (const DrawCommand& c : list) {
      SDL_Texture* t = nullptr;
      SDL_Rect box{};
      uint8_t alpha = uint8_t(std::lround(255 * c.alpha));
      if (c.kind == DrawKind::Image) {
        t = reference(IMG_Load((assets.str() + "/" + c.image).c_str()));
        int x0 = int(std::lround(c.x)), y0 = int(std::lround(c.y));
        box = {x0, y0, int(std::lround(c.x + c.w)) - x0, int(std::lround(c.y + c.h)) - y0};
      } else if (c.kind == DrawKind::Text) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(fonts.font(c.font, c.fontSize), c.text.c_str(),
                                                SDL_Color{c.fill.r, c.fill.g, c.fill.b, 255});
        box = {int(std::lround(c.x)), int(std::lround(c.y)), s->w, s->h};
        t = reference(s);
        alpha = uint8_t(std::lround(c.fill.a * c.alpha));
      } else {
        ShapeDesc desc;
        desc.w = c.w, desc.h = c.h, desc.radius = c.radius, desc.fill = c.fill;
        desc.strokeWidth = c.strokeWidth, desc.stroke = c.stroke;
        ShapeImage shape = rasteriseShape(desc);
        int pad = shapeMargin(desc);
        box = {int(c.x) - pad, int(c.y) - pad, shape.pixels.width, shape.pixels.height};
        t = reference(SDL_CreateRGBSurfaceWithFormatFrom(shape.pixels.pixels.data(), box.w, box.h, 32, box.w * 4,
                                                         SDL_PIXELFORMAT_RGBA32));
      }
      ASSERT_NE(t, nullptr) << c.image << c.text;
      SDL_SetTextureAlphaMod(t, alpha);
      SDL_RenderCopy(plain, t, nullptr, &box);
      SDL_RenderFlush(plain);
      SDL_DestroyTexture(t);
    }
  }
  void SetUp() override {
    SdlRendererTest::SetUp();
    writeTestImages(assets.str());
    plainSurface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGB888);
    plain = SDL_CreateSoftwareRenderer(plainSurface);
    ASSERT_NE(plain, nullptr);
  }
  void TearDown() override {
    SDL_DestroyRenderer(plain);
    SDL_FreeSurface(plainSurface);
    SdlRendererTest::TearDown();
  }
  // Pixels that differ between the two ways, in RGB.
  int differing(const DrawList& list) {
    background(surface);
    background(plainSurface);
    // Twice: the second draw comes from the caches.
    for (int i = 0; i < 2; ++i) renderer->draw(list);
    SDL_RenderFlush(sdl);
    for (int i = 0; i < 2; ++i) drawPlain(list);
    int n = 0;
    for (int y = 0; y < 1280; ++y)
      for (int x = 0; x < 720; ++x) {
        uint32_t a = static_cast<uint32_t*>(surface->pixels)[y * (surface->pitch / 4) + x];
        uint32_t b = static_cast<uint32_t*>(plainSurface->pixels)[y * (plainSurface->pitch / 4) + x];
        n += (a & 0xffffff) != (b & 0xffffff);
      }
    return n;
  }
  SDL_Surface* plainSurface = nullptr;
  SDL_Renderer* plain = nullptr;
};

TEST_F(SdlRendererPixelsTest, ShortcutsDrawThePixelsOfAPlainBlend) {
  const struct {
    const char* what;
    DrawList list;
  } cases[] = {
      {"opaque image at its size", {image("opaque.png", 10, 20, 300, 200)}},
      {"opaque image fading", {image("opaque.png", 10, 20, 300, 200, 0.5f)}},
      {"opaque image scaled", {image("opaque.png", 15, 30, 640, 900)}},
      {"opaque image scaled, partly off the canvas", {image("opaque.png", -40, 1100, 500, 260)}},
      {"card at its size", {image("card.png", 100, 100, 200, 120)}},
      {"card scaled down", {image("card.png", 100.4f, 300.6f, 180, 107)}},
      {"card scaled and fading", {image("card.png", 0, 500, 720, 300, 0.3f)}},
      {"card off the left edge", {image("card.png", -50, 50, 200, 120)}},
      {"texts", {text("Temperatura 21.5 ºC", 20, 40, 36), text("¿Señal? ¡Sí!", 300.4f, 700, 24)}},
      {"text fading", {text("Encendido", 20, 900, 30, 0.4f)}},
      {"blank text", {text("   ", 20, 900, 30)}},
      {"rounded boxes", {rounded(20, 100, 160, 100, 16), rounded(200, 300, 400, 300, 40)}},
      {"rounded box fading", {rounded(20, 100, 300, 200, 16, 0.5f)}},
      {"rounded box off the top", {rounded(100, -60, 300, 200, 30)}},
      {"layered",
       {image("opaque.png", 0, 0, 720, 1280), image("card.png", 20, 240, 680, 532), rounded(40, 300, 640, 100, 20),
        text("Salón", 60, 320, 40)}},
  };
  for (const auto& c : cases) EXPECT_EQ(differing(c.list), 0) << c.what;
}

// The default window, 405 x 720: every piece of a frame is placed on the target's
// pixels, so shapes copied in parts, boxes that meet and an image split in two
// leave no pixel of the background between them.
TEST_F(SdlRendererTest, AtTheWindowScalePiecesMeetWithoutSeams) {
  writeTestImages(assets.str());
  SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 405, 720, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* smallSdl = SDL_CreateSoftwareRenderer(small);
  ASSERT_NE(smallSdl, nullptr);
  {
    SdlRenderer r(smallSdl, fonts, nullptr);
    r.setScale(405.0f / 720.0f, SDL_Rect{0, 0, 405, 720});
    auto box = [](float x, float y, float w, float h) {
      DrawCommand c;
      c.kind = DrawKind::Rect;
      c.x = x, c.y = y, c.w = w, c.h = h;
      c.hasFill = true;
      c.fill = Color{255, 255, 255, 255};
      return c;
    };
    DrawCommand pill = rounded(20, 100, 680, 70, 35);
    pill.strokeWidth = 0;
    // Boxes side by side and stacked, at edges that fall between pixels.
    DrawList frame = {pill,
                      box(0, 300, 101, 50),
                      box(101, 300, 117.3f, 50),
                      box(218.3f, 300, 501.7f, 50),
                      box(0, 350, 720, 13.7f),
                      box(0, 363.7f, 720, 20)};
    // One opaque image drawn as two halves.
    frame.push_back(image("opaque.png", 0, 500, 359.5f, 200));
    frame.push_back(image("opaque.png", 359.5f, 500, 360.5f, 200));
    SDL_SetRenderDrawColor(smallSdl, 255, 0, 0, 255);
    SDL_RenderClear(smallSdl);
    r.draw(frame);
    SDL_RenderFlush(smallSdl);
  }
  auto red = [&](int x, int y) {
    const uint32_t p = static_cast<uint32_t*>(small->pixels)[y * (small->pitch / 4) + x] & 0xffffff;
    return p == 0xff0000;
  };
  auto seams = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += red(x, y);
    return n;
  };
  // Inside the pill, clear of its smooth ends and edges.
  EXPECT_EQ(seams(40, 58, 365, 95), 0) << "pill";
  EXPECT_EQ(seams(0, 169, 405, 216), 0) << "boxes";
  EXPECT_EQ(seams(0, 282, 405, 393), 0) << "image halves";
  SDL_DestroyRenderer(smallSdl);
  SDL_FreeSurface(small);
}

// In a small window hinted glyphs come out wider than the text measured on the
// canvas: a text stays within its measured width, so that one placed right after
// it (the time after the connection state) is not run into.
TEST_F(SdlRendererTest, ATextStaysWithinItsMeasuredWidthAtAnyScale) {
  SdlTextMetrics metrics(assets.str());
  struct Case {
    const char* window;
    float scale;
  } cases[] = {{"300 x 420", 420.0f / 1280}, {"405 x 720", 405.0f / 720}, {"the canvas", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* targetSdl = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(targetSdl, nullptr);
    for (const char* words : {"Termostato Conectado a Internet ", "Medidor de Corriente Desconectado de Internet ",
                              "Programar", " Ult. Act.: 10:01:00"})
      for (float size : {21.0f, 18.0f, 27.0f}) {
        SCOPED_TRACE(std::string(words) + " at " + std::to_string(size));
        DrawCommand t = text(words, 60, 40, size);
        t.fill = Color{255, 255, 255, 255};
        const TextSize measured = metrics.measure(t.font, t.fontSize, t.text);
        t.w = measured.width, t.h = measured.height;
        SDL_SetRenderDrawColor(targetSdl, 0, 0, 0, 255);
        SDL_RenderClear(targetSdl);
        {
          SdlRenderer r(targetSdl, fonts, nullptr);
          r.setScale(c.scale, SDL_Rect{0, 0, 720, 1280});
          r.draw({t});
        }
        SDL_RenderFlush(targetSdl);
        int right = -1;
        const auto* px = static_cast<const uint32_t*>(target->pixels);
        for (int y = 0; y < 200; ++y)
          for (int x = 0; x < 720; ++x)
            if ((px[y * (target->pitch / 4) + x] & 0xffffff) != 0) right = std::max(right, x);
        ASSERT_GE(right, 0) << "the text is drawn";
        EXPECT_LE(right, int(std::lround((t.x + t.w) * c.scale)));
      }
    SDL_DestroyRenderer(targetSdl);
    SDL_FreeSurface(target);
  }
}

// A command made ready beforehand (the loop's idle warm-up) is drawn from what
// was made, with no file read again, and gives the pixels of a cold draw; and a
// cold draw that scales an asset reads its file once, for the texture and its
// scaled copy alike.
TEST_F(SdlRendererTest, APreparedCommandDrawsFromWhatWasMadeWithThePixelsOfAColdDraw) {
  writeTestImages(assets.str());
  const struct {
    const char* what;
    DrawCommand c;
    float scale;
    size_t decodes;
  } cases[] = {
      {"opaque image at its size", image("opaque.png", 10, 20, 300, 200), 1, 1},
      {"card scaled down", image("card.png", 100.4f, 300.6f, 180, 107), 1, 1},
      {"card at the window's scale", image("card.png", 100.4f, 300.6f, 200, 120), 405.0f / 720, 1},
      {"opaque image stretched at the window's scale", image("opaque.png", 15, 30, 640, 900), 405.0f / 720, 1},
      {"text", text("Temp. Ambiente 21", 60, 40, 24), 405.0f / 720, 0},
  };
  auto pixels = [](SDL_Surface* s) {
    const auto* p = static_cast<const uint32_t*>(s->pixels);
    return std::vector<uint32_t>(p, p + size_t(s->h) * size_t(s->pitch / 4));
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SDL_Surface* cold = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* warm = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* coldSdl = SDL_CreateSoftwareRenderer(cold);
    SDL_Renderer* warmSdl = SDL_CreateSoftwareRenderer(warm);
    ASSERT_TRUE(coldSdl && warmSdl);
    {
      SdlRenderer coldDraw(coldSdl, fonts, nullptr), warmDraw(warmSdl, fonts, nullptr);
      coldDraw.setScale(c.scale, SDL_Rect{0, 0, 720, 1280});
      warmDraw.setScale(c.scale, SDL_Rect{0, 0, 720, 1280});
      coldDraw.draw({c.c});
      EXPECT_EQ(coldDraw.decodedAssets(), c.decodes) << "a cold draw";
      warmDraw.prepare(c.c);
      EXPECT_EQ(warmDraw.decodedAssets(), c.decodes) << "prepared";
      const size_t texts = warmDraw.cachedTexts(), scaledImages = warmDraw.cachedScaledImages();
      warmDraw.draw({c.c});
      EXPECT_EQ(warmDraw.decodedAssets(), c.decodes) << "drawn after it was prepared";
      EXPECT_EQ(warmDraw.cachedTexts(), texts);
      EXPECT_EQ(warmDraw.cachedScaledImages(), scaledImages);
      SDL_RenderFlush(coldSdl);
      SDL_RenderFlush(warmSdl);
      EXPECT_TRUE(pixels(cold) == pixels(warm)) << "the prepared draw differs from the cold one";
    }
    SDL_DestroyRenderer(coldSdl);
    SDL_DestroyRenderer(warmSdl);
    SDL_FreeSurface(cold);
    SDL_FreeSurface(warm);
  }
}

}  // namespace
}  // namespace rt
