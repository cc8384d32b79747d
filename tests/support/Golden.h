#pragma once
// Golden screenshots: a screen's PNG compared with the one kept in tests/golden/,
// within a small tolerance (the renderer is exact run to run; the tolerance takes
// rounding in blends), so that a layout fault (a text moved by two points) still
// fails a test. ZELVO_UPDATE_GOLDENS=1 writes the new image as the golden instead,
// for a layout changed on purpose (look at it before committing it).
#include <string>

#include <gtest/gtest.h>

namespace zelvo::test {

// Pixels whose largest channel differs by more than `kChannelTolerance` count as
// different; the image matches while at most `kPixelShare` of them do.
inline constexpr int kChannelTolerance = 24;
inline constexpr double kPixelShare = 0.0001;

::testing::AssertionResult matchesGolden(const std::string& shotPath, const std::string& name);

}  // namespace zelvo::test
