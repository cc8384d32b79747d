// SVG pages to straight-alpha pixels: fitted into the box with the aspect kept
// (the rest left transparent), opaque colours exact, translucent ones back to
// their straight values, and what is no SVG refused.
#include <gtest/gtest.h>

#include "runtime/sdl/SvgRaster.h"

namespace rt {
namespace {

TEST(SvgRasterTest, PixelsAreStraightAndTheBoxOutsideThePageTransparent) {
  // A 40 x 20 page in a 40 x 40 box: 10 rows above and below stay empty.
  const std::string page =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\" viewBox=\"0 0 40 20\">"
      "<rect width=\"20\" height=\"20\" fill=\"#c83c14\"/>"
      "<rect x=\"20\" width=\"20\" height=\"20\" fill=\"#3264c8\" fill-opacity=\"0.5\"/></svg>";
  SvgRaster raster;
  auto b = raster.rasterise(page, 40, 40);
  ASSERT_TRUE(b);
  ASSERT_EQ(b->width, 40);
  ASSERT_EQ(b->height, 40);
  struct Case {
    int x, y;
    Color want;
    int slack;  // cairo's premultiplied bytes round the translucent channels
  } cases[] = {
      {5, 2, Color{0, 0, 0, 0}, 0},          {35, 37, Color{0, 0, 0, 0}, 0},
      {5, 20, Color{200, 60, 20, 255}, 0},   {15, 29, Color{200, 60, 20, 255}, 0},
      {25, 20, Color{50, 100, 200, 128}, 2}, {35, 15, Color{50, 100, 200, 128}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    Color got = b->at(c.x, c.y);
    EXPECT_NEAR(got.r, c.want.r, c.slack);
    EXPECT_NEAR(got.g, c.want.g, c.slack);
    EXPECT_NEAR(got.b, c.want.b, c.slack);
    EXPECT_NEAR(got.a, c.want.a, 1);
  }
}

TEST(SvgRasterTest, NoSvgNoPixels) {
  SvgRaster raster;
  EXPECT_FALSE(raster.rasterise("#ok,", 10, 10));
  EXPECT_FALSE(raster.rasterise("", 10, 10));
  EXPECT_FALSE(raster.rasterise("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>", 0, 10));
}

}  // namespace
}  // namespace rt
