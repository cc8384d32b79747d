/*
 * Pins down the helpers that turn numbers into text and back, round and clamp them, split
 * comma-separated records and cut UTF-8 text to byte lengths. They are plain functions tested on
 * literal inputs, with no state between the tests. Expected values are written out in full, so a
 * change in rounding, in accepted number syntax or in where a text is cut shows up as a failing
 * row.
 */
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Format.h"

namespace {

TEST(Format, NumberTextShortestForm) {
  // Fourteen significant digits hide binary noise: 0.1 + 0.2 is stored as 0.30000000000000004 and
  // prints as 0.3. The same limit rounds 99999999999999.9, which has fifteen digits, up to
  // 100000000000000, and fills the tail of 123456789012345678 with zeros. Negative zero loses its
  // sign.
  struct Case {
    double v;
    const char* text;
  } cases[] = {{22, "22"},
               {21.5, "21.5"},
               {21.46, "21.46"},
               {0.1 + 0.2, "0.3"},
               {-0.0, "0"},
               {18.3, "18.3"},
               {972, "972"},
               {962.03125, "962.03125"},
               {345.6, "345.6"},
               {-5, "-5"},
               {1234.6, "1234.6"},
               {0.1 * 3 + 18, "18.3"},
               // Always plain decimals, never an exponent, at most 14 significant digits.
               {1e20, "100000000000000000000"},
               {1e14, "100000000000000"},
               {123456789012345678.0, "123456789012350000"},
               {0.00005, "0.00005"},
               {-0.000012345, "-0.000012345"},
               {1.0 / 3, "0.33333333333333"},
               {2.0 / 3, "0.66666666666667"},
               {99999999999999.9, "100000000000000"},
               {0.1, "0.1"},
               {100, "100"}};
  for (auto& c : cases) EXPECT_EQ(zelvo::numberText(c.v), c.text) << c.v;
}

TEST(Format, RoundHalfUp) {
  // Halves go towards positive infinity, not away from zero: -4.95 becomes -4.9 while 4.5 becomes
  // 5. The decimal digits decide, not the stored binary value: 1.005 is held slightly below the
  // half, yet still gives 1.01.
  struct Case {
    double v;
    int d;
    double expect;
  } cases[] = {{21.456, 2, 21.46},
               {21.455, 2, 21.46},
               {49.8 + 0.5, 2, 50.3},
               {44.0 / 10, 0, 4},
               {4.5, 0, 5},
               {72.5, 0, 73},
               {-0.15, 1, -0.1},
               {1234.56, 1, 1234.6},
               {-4.95, 1, -4.9},
               // Large values round on their digits as exactly as small ones.
               {123456789.56, 1, 123456789.6},
               {123456789.55, 1, 123456789.6},
               {123456789.54, 1, 123456789.5},
               {99999999999.95, 1, 100000000000},
               {1000000000000000.5, 0, 1000000000000001},
               {-123456789.55, 1, -123456789.5},
               {-123456789.56, 1, -123456789.6},
               // Binary near-halves and tiny values.
               {2.675, 2, 2.68},
               {1.005, 2, 1.01},
               {0.000000000125, 11, 0.00000000013},
               {0.5, 0, 1},
               {-0.5, 0, 0},
               {7, 2, 7},
               {0.04, 1, 0}};
  for (auto& c : cases) EXPECT_DOUBLE_EQ(zelvo::roundHalfUp(c.v, c.d), c.expect) << c.v << " " << c.d;
}

TEST(Format, ClampedIntTakesAnyDouble) {
  EXPECT_EQ(zelvo::clampedInt(42.9), 42);
  EXPECT_EQ(zelvo::clampedInt(-7), -7);
  // Converting a double outside the range of int is undefined in C++, so such values must be
  // clamped before the cast.
  EXPECT_EQ(zelvo::clampedInt(1e300), std::numeric_limits<int>::max());
  EXPECT_EQ(zelvo::clampedInt(-1e300), std::numeric_limits<int>::min());
  // NaN compares false with both bounds, so clamping alone would not catch it; it needs its own
  // answer, 0.
  EXPECT_EQ(zelvo::clampedInt(std::nan("")), 0);
  EXPECT_EQ(zelvo::clampedInt(std::numeric_limits<double>::infinity()), std::numeric_limits<int>::max());
}

TEST(Format, ParseNumberTakesOnlyPlainDecimals) {
  EXPECT_EQ(zelvo::parseNumber("21.5"), 21.5);
  EXPECT_EQ(zelvo::parseNumber(" -3 "), -3);
  // Twelve digits do not fit a 32-bit int, but a double holds them exactly.
  EXPECT_EQ(zelvo::parseNumber("202612231405"), 202612231405.0);
  // The C library's strtod would take 0x10, inf and nan, and would read the 12 of 12abc, so a bare
  // call to it would not meet these rows.
  for (const char* bad : {"", "  ", "abc", "0x10", "inf", "nan", "21,5", "1e999", "12abc"})
    EXPECT_FALSE(zelvo::parseNumber(std::string(bad))) << bad;
  EXPECT_FALSE(zelvo::parseNumber(std::optional<std::string>{}));
}

TEST(Format, SplitFieldsIgnoresTextAfterTheLastComma) {
  using V = std::vector<std::string>;
  // A comma ends a field rather than separating two, so PERSI without its comma is dropped, and
  // two commas alone make two empty fields.
  EXPECT_EQ(zelvo::splitFields("ZELVO,PERSI,CONSU,"), (V{"ZELVO", "PERSI", "CONSU"}));
  EXPECT_EQ(zelvo::splitFields("ZELVO,PERSI"), (V{"ZELVO"}));
  EXPECT_EQ(zelvo::splitFields(""), V{});
  EXPECT_EQ(zelvo::splitFields(",,"), (V{"", ""}));
}

// The cut of a push alert too long for one line of its notice.
TEST(Format, AlertLinesCutInThreeKeepingWordsWhole) {
  struct Case {
    std::string alert;
    std::array<std::string, 3> lines;
  };
  const std::string hundred(100, 'x');
  // The cuts start at 33 and 66 percent of the bytes, rounded down. For "ñññ", six bytes, that is
  // 1.98 and 3.96, so 1 and 3; both fall inside a character and move back to 0 and 2, which leaves
  // the first line empty. A blank used for a cut stays at the end of the line before it, so the
  // three lines joined give the alert back.
  for (const Case& c : std::vector<Case>{
           {"ab", {"", "a", "b"}},
           {"0123456789", {"012", "345", "6789"}},  // 3.3 and 6.6 bytes, rounded down
           {"", {"", "", ""}},
           {hundred, {std::string(33, 'x'), std::string(33, 'x'), std::string(34, 'x')}},
           // A cut inside a character moves back to the character's first byte.
           {"\xC3\xB1", {"", "", "\xC3\xB1"}},
           {"ñññ", {"", "ñ", "ññ"}},
           {"€€€€", {"€", "€", "€€"}},
           // Each cut moves to the nearest blank between its neighbours.
           {"Salón: calefacción encendida", {"Salón: ", "calefacción ", "encendida"}},
           {"Dormitorio: refrigeración apagada", {"Dormitorio: ", "refrigeración ", "apagada"}},
           {"Dormitorio: persiana al 40%", {"Dormitorio: ", "persiana ", "al 40%"}},
           // One blank serves one cut; the other falls on a character boundary.
           {"año nuevo", {"año ", "n", "uevo"}},
       }) {
    SCOPED_TRACE(c.alert);
    EXPECT_EQ(zelvo::alertLines(c.alert), c.lines);
  }
}

TEST(Format, Utf8CutNeverSplitsACharacter) {
  // The ó takes the fourth and fifth bytes: a limit of 4 would halve it, so it is left out, and a
  // limit of 5 keeps it.
  EXPECT_EQ(zelvo::utf8Cut("Salón grande", 4), "Sal");
  EXPECT_EQ(zelvo::utf8Cut("Salón grande", 5), "Saló");
  EXPECT_EQ(zelvo::utf8Cut("abc", 25), "abc");
  EXPECT_EQ(zelvo::utf8Cut("ñ", 1), "");
  // Positions count from 1 and include the last: an end before the start gives an empty text, and
  // an end past the text stops at its last byte.
  EXPECT_EQ(zelvo::byteRange("ab", 1, 0), "");
  EXPECT_EQ(zelvo::byteRange("ab", 2, 9), "b");
}

}  // namespace
