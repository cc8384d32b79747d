/*
 * Judges whether a screenshot still matches its stored PNG. One function either replaces the
 * stored image and reports success, or loads both, rejects a difference in size, counts the pixels
 * beyond the tolerance and weighs that count against the image's area. Failures carry a text that
 * says what was wrong.
 */
#include "support/Golden.h"

#include <cstdlib>
#include <filesystem>

#include "runtime/sdl/Bitmap.h"

namespace zelvo::test {

::testing::AssertionResult matchesGolden(const std::string& shotPath, const std::string& name) {
  const std::filesystem::path golden = std::filesystem::path(ZELVO_GOLDEN_DIR) / (name + ".png");
  const char* update = std::getenv("ZELVO_UPDATE_GOLDENS");
  // Only the exact value "1" overwrites; anything else compares as usual.
  if (update && std::string(update) == "1") {
    std::filesystem::copy_file(shotPath, golden, std::filesystem::copy_options::overwrite_existing);
    return ::testing::AssertionSuccess() << "golden written: " << golden;
  }
  auto want = rt::Bitmap::load(golden.string());
  if (!want) return ::testing::AssertionFailure() << "no golden " << golden << " (ZELVO_UPDATE_GOLDENS=1 writes it)";
  auto got = rt::Bitmap::load(shotPath);
  if (!got) return ::testing::AssertionFailure() << "cannot read " << shotPath;
  // Must come before the loop, which reads both images within the bounds of one.
  if (got->width != want->width || got->height != want->height)
    return ::testing::AssertionFailure() << name << ": size " << got->width << "x" << got->height << ", golden "
                                         << want->width << "x" << want->height;
  size_t differing = 0;
  int firstX = -1, firstY = -1;
  for (int y = 0; y < got->height; ++y)
    for (int x = 0; x < got->width; ++x) {
      const rt::Color a = got->at(x, y), b = want->at(x, y);
      const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
      if (d > kChannelTolerance) {
        if (differing++ == 0) firstX = x, firstY = y;
      }
    }
  // Rounded down: 405 x 720 is 291600 pixels, so 29 may differ; below 10000 pixels none may.
  const size_t allowed = size_t(double(got->width) * got->height * kPixelShare);
  if (differing <= allowed) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << name << ": " << differing << " pixels differ from " << golden << " (at most "
                                       << allowed << " may), the first at " << firstX << "," << firstY
                                       << "; the screenshot is " << shotPath;
}

}  // namespace zelvo::test
