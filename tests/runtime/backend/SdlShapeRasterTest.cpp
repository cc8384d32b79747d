// The shape rasteriser's coverage (areas, outlines, sub-pixel placement) and the
// bounded texture cache.
#include <cmath>

#include <gtest/gtest.h>

#include "runtime/sdl/ShapeRaster.h"
#include "runtime/sdl/TextureLru.h"

namespace rt {
namespace {

constexpr float kPi = 3.14159265f;

struct Moments {
  double area = 0, cx = 0, cy = 0;
};

// Total alpha (in pixels) and its centroid, in the box's whole-pixel frame.
Moments moments(const ShapeImage& img) {
  Moments m;
  for (int y = 0; y < img.pixels.height; ++y)
    for (int x = 0; x < img.pixels.width; ++x) {
      double a = img.pixels.at(x, y).a / 255.0;
      m.area += a;
      m.cx += a * (x + img.left + 0.5);
      m.cy += a * (y + img.top + 0.5);
    }
  if (m.area > 0) m.cx /= m.area, m.cy /= m.area;
  return m;
}

TEST(SdlShapeRasterTest, AreasMatchTheGeometry) {
  const Color white{255, 255, 255, 255};
  struct Case {
    const char* name;
    ShapeDesc desc;
    double area;
  } cases[] = {
      {"circle", {100, 100, 50, 0, 0, white, 0, {}}, kPi * 50 * 50},
      {"small circle", {10, 10, 5, 0, 0, white, 0, {}}, kPi * 5 * 5},
      {"rounded rect", {200, 80, 20, 0, 0, white, 0, {}}, 200 * 80 - (4 - kPi) * 20 * 20},
      {"radius clamped to a circle", {60, 60, 500, 0, 0, white, 0, {}}, kPi * 30 * 30},
      {"circle outline, 4 wide", {100, 100, 50, 0, 0, std::nullopt, 4, white}, kPi * (52.0 * 52 - 48.0 * 48)},
      {"odd outline, 3 wide: 1 in, 2 out", {100, 100, 50, 0, 0, std::nullopt, 3, white}, kPi * (52.0 * 52 - 49.0 * 49)},
      {"hairline, half a pixel", {100, 100, 50, 0, 0, std::nullopt, 0.5f, white}, 0.5 * 2 * kPi * 50},
      {"translucent fill", {100, 100, 50, 0, 0, Color{255, 255, 255, 128}, 0, {}}, kPi * 50 * 50 * 128 / 255},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Moments m = moments(rasteriseShape(c.desc));
    EXPECT_NEAR(m.area, c.area, c.area * 0.015 + 1);
  }
}

TEST(SdlShapeRasterTest, OutlineLiesOverTheFillAndEdgesAreSoft) {
  ShapeDesc s{100, 100, 50, 0, 0, Color{0, 0, 255, 255}, 4, Color{255, 0, 0, 255}};
  ShapeImage img = rasteriseShape(s);
  auto at = [&](int x, int y) { return img.pixels.at(x - img.left, y - img.top); };
  EXPECT_EQ(at(50, 50), (Color{0, 0, 255, 255})) << "centre: fill";
  EXPECT_EQ(at(50, 0), (Color{255, 0, 0, 255})) << "on the edge: outline";
  EXPECT_EQ(at(50, -3).a, 0) << "past the outline: clear";
  // Along a row through the centre, the outer edge fades within about a pixel.
  int soft = 0;
  for (int x = -4; x < 2; ++x) {
    uint8_t a = at(x, 50).a;
    if (a > 0 && a < 255) ++soft;
  }
  EXPECT_GE(soft, 1);
  EXPECT_LE(soft, 2);
}

TEST(SdlShapeRasterTest, SubPixelPlacementMovesTheShape) {
  const Color white{255, 255, 255, 255};
  for (float f : {0.f, 0.25f, 0.5f, 0.75f}) {
    SCOPED_TRACE(f);
    Moments m = moments(rasteriseShape(ShapeDesc{40, 40, 20, f, f / 2, white, 0, {}}));
    EXPECT_NEAR(m.cx, 20 + f, 0.02);
    EXPECT_NEAR(m.cy, 20 + f / 2, 0.02);
  }
  EXPECT_EQ(rasteriseShape(ShapeDesc{0, 40, 20, 0, 0, white, 0, {}}).pixels.width, 0);
}

TEST(SdlShapeRasterTest, TextureCacheKeepsTheMostRecentWithinItsBounds) {
  TextureLru lru(3, 1000);  // null textures: only the bookkeeping is under test
  lru.insert("a", {nullptr, 10, 10});
  lru.insert("b", {nullptr, 10, 10});
  lru.insert("c", {nullptr, 10, 10});
  ASSERT_NE(lru.find("a"), nullptr);  // now the most recent
  lru.insert("d", {nullptr, 10, 10});
  EXPECT_EQ(lru.size(), 3u);
  EXPECT_EQ(lru.find("b"), nullptr) << "least recently used goes first";
  EXPECT_NE(lru.find("a"), nullptr);

  lru.insert("big", {nullptr, 30, 30});  // 900 pixels: only room for one more
  EXPECT_LE(lru.pixels(), 1000u);
  EXPECT_NE(lru.find("big"), nullptr);
  lru.insert("huge", {nullptr, 100, 100});  // over the budget alone: kept, the rest go
  EXPECT_EQ(lru.size(), 1u);
  EXPECT_NE(lru.find("huge"), nullptr);
  lru.insert("huge", {nullptr, 5, 5});  // replacing an entry recounts its pixels
  EXPECT_EQ(lru.pixels(), 25u);
}

}  // namespace
}  // namespace rt
