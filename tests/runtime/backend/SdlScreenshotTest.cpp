// Headless screenshots: a small draw list rendered on the software surface and
// read back, pixel by pixel, where each command should have drawn.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "runtime/DrawList.h"
#include "runtime/MemoryImages.h"
#include "runtime/backend/BackendTestDirs.h"
#include "runtime/sdl/Bitmap.h"
#include "runtime/sdl/ImageFiles.h"
#include "runtime/sdl/PngFile.h"
#include "runtime/sdl/SdlFrontend.h"

namespace rt {
namespace {

// Draws small command lists through a headless SdlFrontend, loads the PNG it writes and compares
// single pixels or pixel counts with what each command should have left there. The fixture saves
// its asset files and fills the in-memory images before it creates the frontend, since the draw
// lists refer to both kinds by name. Most tests then go through shoot, which turns a DrawList into
// a Bitmap, while others compare raw file bytes or call the PNG and decoding functions directly.
DrawCommand shape(DrawKind kind, float x, float y, float w, float h, Color fill) {
  DrawCommand c;
  c.kind = kind;
  c.x = x, c.y = y, c.w = w, c.h = h;
  c.fill = fill;
  // Position and size describe the bounding box, so a circle at 200,200 sized 100 x 100 has its
  // centre at 250,250 and radius 50. A rounded rectangle gets no radius here; its caller sets one.
  if (kind == DrawKind::Circle) c.radius = w / 2;
  return c;
}

// The name is either a path below the assets folder or a "mem:" key of the MemoryImages given to
// the frontend.
DrawCommand image(const std::string& name, float x, float y, float w, float h) {
  DrawCommand c;
  c.kind = DrawKind::Image;
  c.image = name;
  c.x = x, c.y = y, c.w = w, c.h = h;
  return c;
}

// Sets no width or height: only the top-left position and the font size place the text.
DrawCommand text(const std::string& t, float x, float y, float size, Color color) {
  DrawCommand c;
  c.kind = DrawKind::Text;
  c.text = t;
  c.font = "system";
  c.fontSize = size;
  c.x = x, c.y = y;
  c.fill = color;
  return c;
}

Bitmap solid(int w, int h, Color c) {
  Bitmap b;
  b.width = w, b.height = h;
  b.pixels.assign(size_t(w) * size_t(h), c);
  return b;
}

// Binary mode keeps the bytes exact for the PNG decoder and for comparing files. A file that
// cannot be opened comes back as an empty string, not as an error.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Counts within a half-open box: x1 and y1 are left out. The channel sum must exceed 60, so a grey
// of 20,20,20 does not count and one of 21,21,21 does.
int litPixels(const Bitmap& b, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      Color c = b.at(x, y);
      if (c.r + c.g + c.b > 60) ++n;
    }
  return n;
}

class SdlScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use frontend
    // without checking it for null.
    ASSERT_TRUE(solid(4, 4, Color{255, 255, 0, 255}).savePng(assets.str() + "/images/amarillo.png"));
    std::string png = assets.str() + "/magenta.png";
    ASSERT_TRUE(solid(2, 2, Color{255, 0, 255, 255}).savePng(png));
    // The store is given the file's contents, not its path, so this image is decoded from memory.
    images.put("mem:png", readFile(png), "png");
    images.put("mem:svg",
               "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
               "<rect width='10' height='10' fill='#00ffff'/></svg>",
               "svg");
    // A graph page: text matters, and SDL_image's own SVG reader would drop it.
    images.put("mem:svgtext",
               "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='50'>"
               "<text x='4' y='40' font-family='sans-serif' font-size='40' fill='#ffffff'>Consumo</text></svg>",
               "svg");
    SdlFrontendOptions o;
    o.headless = true;
    o.assetsDir = assets.str();
    o.images = &images;
    auto made = SdlFrontend::create(o);
    ASSERT_TRUE(made) << made.reason();
    frontend = std::move(made.value());
  }

  // Uses EXPECT because the ASSERT macros need a function returning void. When loading fails the
  // caller gets an empty Bitmap, so sizes should be asserted before pixels are read.
  Bitmap shoot(const DrawList& list, const std::string& name = "shot.png") {
    std::string path = out.str() + "/" + name;
    EXPECT_TRUE(frontend->screenshot(list, path));
    auto b = Bitmap::load(path);
    EXPECT_TRUE(b);
    return b ? *b : Bitmap{};
  }

  test::TestAssets assets;
  test::TempDir out;
  MemoryImages images;
  // Declared last, so it is destroyed first, while the MemoryImages it was given by pointer still
  // exists.
  std::unique_ptr<SdlFrontend> frontend;
};

// Tolerance applies to each colour channel separately; alpha is not compared.
void expectNear(Color got, Color want, int tolerance, const char* what) {
  EXPECT_NEAR(got.r, want.r, tolerance) << what;
  EXPECT_NEAR(got.g, want.g, tolerance) << what;
  EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

// Every command has an area of its own on the black background, so a probe that finds the wrong
// colour points to one command.
TEST_F(SdlScreenshotTest, CommandsLandWhereTheySay) {
  const Color red{255, 0, 0, 255}, green{0, 200, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255},
      black{0, 0, 0, 255};
  DrawList list;
  list.push_back(shape(DrawKind::Rect, 10, 10, 100, 50, red));
  list.push_back(shape(DrawKind::Circle, 200, 200, 100, 100, green));
  DrawCommand rounded = shape(DrawKind::RoundedRect, 400, 10, 200, 100, blue);
  // The corner circle is centred at 430,40. The probe at 402,12 has its pixel centre 27.5 away on
  // both axes, about 38.9 in all, so a radius of 30 leaves it black.
  rounded.radius = 30;
  list.push_back(rounded);
  DrawCommand half = shape(DrawKind::Rect, 10, 300, 100, 100, white);
  // Translucency is tested by two routes, the command's alpha here and the fill's own alpha of 128
  // below. Both should turn white over black into a grey near 128, within 2 for rounding.
  half.alpha = 0.5f;
  list.push_back(half);
  DrawCommand halfFill = shape(DrawKind::Rect, 150, 300, 100, 100, Color{255, 255, 255, 128});
  list.push_back(halfFill);
  DrawCommand frame = shape(DrawKind::Rect, 10, 700, 100, 100, white);
  // The white passed as fill must now be ignored; the probe at 60,750, in the middle of the frame,
  // would show it.
  frame.hasFill = false;
  frame.strokeWidth = 4;
  frame.stroke = white;
  list.push_back(frame);
  DrawCommand ring = shape(DrawKind::Circle, 300, 700, 100, 100, white);
  ring.hasFill = false;
  ring.strokeWidth = 6;
  ring.stroke = red;
  list.push_back(ring);
  list.push_back(text("¿Año ñº? ¡Sí!", 10, 500, 40, white));
  list.push_back(image("images/amarillo.png", 400, 400, 100, 100));
  // An image that cannot be found must leave its box black without making the whole screenshot
  // fail, which shoot also checks.
  list.push_back(image("images/no-existe.png", 400, 550, 100, 100));
  list.push_back(image("mem:png", 520, 400, 50, 50));
  list.push_back(image("mem:svg", 600, 400, 100, 100));
  list.push_back(image("mem:ninguna", 600, 550, 100, 100));
  // The 200 x 50 page is drawn at twice its size, so its text should light well over a thousand
  // pixels.
  list.push_back(image("mem:svgtext", 300, 1000, 400, 100));

  Bitmap b = shoot(list);
  // The probes below index fixed positions, so the size has to be right before any pixel is read.
  ASSERT_EQ(b.width, 720);
  ASSERT_EQ(b.height, 1280);
  struct Probe {
    const char* what;
    int x, y;
    Color want;
    int tolerance;
  } probes[] = {
      {"opaque rect", 50, 30, red, 0},
      {"beside the rect", 115, 30, black, 0},
      {"circle centre", 250, 250, green, 0},
      {"circle edge, inside", 250, 203, green, 0},
      {"outside the circle, in its box", 203, 203, black, 0},
      {"rounded rect centre", 500, 60, blue, 0},
      {"rounded rect top edge", 500, 12, blue, 0},
      {"rounded rect cut corner", 402, 12, black, 0},
      {"alpha 0.5 over black", 50, 350, Color{128, 128, 128, 255}, 2},
      {"fill alpha 128 over black", 200, 350, Color{128, 128, 128, 255}, 2},
      {"rect outline on its edge", 10, 750, white, 0},
      {"rect outline inside", 60, 750, black, 0},
      {"circle outline on its edge", 350, 701, red, 10},
      {"circle outline centre", 350, 750, black, 0},
      {"asset image scaled", 450, 450, Color{255, 255, 0, 255}, 0},
      {"asset image far corner", 498, 498, Color{255, 255, 0, 255}, 0},
      {"missing image draws nothing", 450, 600, black, 0},
      {"memory PNG", 545, 425, Color{255, 0, 255, 255}, 0},
      {"memory SVG", 650, 450, Color{0, 255, 255, 255}, 0},
      {"unknown memory image", 650, 600, black, 0},
  };
  for (auto& p : probes) expectNear(b.at(p.x, p.y), p.want, p.tolerance, p.what);
  // Glyph shapes depend on the font, so text is checked by the number of lit pixels rather than by
  // exact positions.
  EXPECT_GT(litPixels(b, 10, 500, 400, 560), 300) << "text pixels";
  EXPECT_EQ(litPixels(b, 10, 580, 400, 640), 0) << "nothing below the text";
  EXPECT_GT(litPixels(b, 300, 1000, 700, 1100), 1000) << "text of an SVG page";
}

// The box starts at 100.5 and is 200 wide, so the circle has radius 100 and its centre at
// 200.5,200. Its outline is about 628 pixels long, which the limits of 400 and 1300 on soft pixels
// bracket.
TEST_F(SdlScreenshotTest, SmoothEdgesFadeOverOnePixel) {
  Bitmap b = shoot({shape(DrawKind::Circle, 100.5f, 100, 200, 200, Color{255, 255, 255, 255})});
  // Soft pixels lie on the edge only, about one per pixel of its length.
  int soft = 0, softAwayFromEdge = 0;
  for (int y = 90; y < 310; ++y)
    for (int x = 90; x < 310; ++x) {
      int v = b.at(x, y).r;
      // Values within 5 of black or white count as solid, so tiny rounding differences are not
      // taken for soft pixels.
      if (v <= 5 || v >= 250) continue;
      ++soft;
      // Measured from the pixel's centre, hence the 0.5; the result is negative inside the circle
      // and positive outside.
      double d = std::hypot(x + 0.5 - 200.5, y + 0.5 - 200) - 100;
      if (std::abs(d) > 1.5) ++softAwayFromEdge;
    }
  EXPECT_GT(soft, 400);
  EXPECT_LT(soft, 1300);
  EXPECT_EQ(softAwayFromEdge, 0);
  // Half a pixel in from the left: the edge pixel is half covered.
  EXPECT_NEAR(b.at(100, 200).r, 128, 10);
  // The left edge lies at x = 100.5. Pixel 98 has its centre two pixels outside it and pixel 102
  // two pixels inside, so both must be free of blending.
  EXPECT_EQ(b.at(98, 200).r, 0);
  EXPECT_EQ(b.at(102, 200).r, 255);
}

TEST_F(SdlScreenshotTest, SameFrameGivesTheSameBytes) {
  DrawList list{shape(DrawKind::Circle, 100, 100, 300, 300, Color{10, 120, 200, 255}),
                text("Consumo 21.5 ºC", 40, 600, 36, Color{240, 240, 240, 255}),
                image("images/amarillo.png", 500, 500, 80, 80)};
  frontend->screenshot(list, out.str() + "/a.png");
  // A different frame in between shows that nothing left over from it, such as cached text or
  // renderer state, changes the next picture.
  frontend->screenshot({text("otra cosa", 0, 0, 20, Color{255, 0, 0, 255})}, out.str() + "/between.png");
  frontend->screenshot(list, out.str() + "/b.png");
  std::string a = readFile(out.str() + "/a.png"), c = readFile(out.str() + "/b.png");
  // Two unreadable files would both be empty strings and compare equal, so an empty first file has
  // to fail here.
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, c);
}

TEST_F(SdlScreenshotTest, UnwritablePathIsAFailure) {
  // With an empty list there is nothing to draw that could fail, only the path.
  EXPECT_FALSE(frontend->screenshot({}, out.str() + "/no/such/folder/x.png"));
}

TEST_F(SdlScreenshotTest, PngFilesRoundTripAndFailuresSayWhy) {
  // Four pixels in row order: red and green, then blue and a dark colour. At four bytes a pixel, a
  // row of two takes the 8 bytes passed as the stride.
  const uint8_t rgba[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 255};
  const std::string good = out.str() + "/two.png";
  ASSERT_TRUE(writePng(good, rgba, 2, 2, 8, PngRows::Rgba));
  const std::optional<Bitmap> back = Bitmap::decode(readFile(good));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 2);
  // Index 3 is the last pixel of the second row, so a wrong stride or row order would show here.
  EXPECT_EQ(back->pixels[3], (Color{10, 20, 30, 255}));

  const std::string missing = out.str() + "/no/such/folder/x.png";
  const Result<> noFolder = writePng(missing, rgba, 2, 2, 8, PngRows::Rgba);
  ASSERT_FALSE(noFolder);
  EXPECT_EQ(noFolder.reason(), "cannot open the file");
  // The path is one that was just written successfully, so the failure can only come from the null
  // pixels.
  const Result<> noPixels = writePng(good, nullptr, 2, 2, 8, PngRows::Rgba);
  ASSERT_FALSE(noPixels);
  EXPECT_EQ(noPixels.reason(), "no pixels");

  const Result<SDL_Surface*> garbage = decodeImageBytes("no es una imagen");
  ASSERT_FALSE(garbage);
  EXPECT_FALSE(garbage.reason().empty());
  const Result<SDL_Surface*> absent = decodeImageFile(missing);
  ASSERT_FALSE(absent);
  EXPECT_FALSE(absent.reason().empty());
}

}  // namespace
}  // namespace rt
