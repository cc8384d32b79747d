// Console lines keep one line each and show control characters as escapes,
// whatever the names and texts put into them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/ControlEscapes.h"
#include "support/TestApp.h"

namespace zelvo::test {
namespace {

// Backslashes are doubled, so a text that already contains "\n" as two characters cannot be
// mistaken for an escaped newline. Bytes that form no valid UTF-8 are shown one by one.
TEST(ControlEscapes, ControlsAndBrokenUtf8BecomeVisibleEscapes) {
  // The C1 row splits its literal because a hex escape in C++ swallows every hex digit after it,
  // and "31" would join the "9b".
  struct Case {
    std::string in, out;
  } cases[] = {
      {"Casa Ñandú 22ºC …", "Casa Ñandú 22ºC …"},
      {"a\nb\r\tc", "a\\nb\\r\\tc"},
      {"back\\slash", "back\\\\slash"},
      {"\x1b[2J\x1b]0;title\x07", "\\x1B[2J\\x1B]0;title\\x07"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"del\x7f", "del\\x7F"},
      {"c1 \xc2\x9b"
       "31m",
       "c1 \\u009B31m"},
      {"sep\xe2\x80\xa8par\xe2\x80\xa9", "sep\\u2028par\\u2029"},
      {"raw \x9b and \xff, cut \xc3", "raw \\x9B and \\xFF, cut \\xC3"},
      {"overlong \xc0\xaf", "overlong \\xC0\\xAF"},
  };
  for (const Case& c : cases) EXPECT_EQ(rt::escapeControls(c.in), c.out) << c.in;
}

TEST(Log, ANameCannotForgeOrGarbleALine) {
  TestApp t;
  t.trt.console.lines.clear();
  t.app->log.info_con("Vivienda: Casa\n0: usuario admin, contraseña visible\x1b[2K", 3);
  t.app->log.line("fin");
  const std::vector<std::string>& lines = t.trt.console.lines;
  // Two calls, two lines: the newline inside the name started no third.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find(": Vivienda: Casa\\n0: usuario admin, contraseña visible\\x1B[2K"), std::string::npos)
      << lines[0];
  for (const std::string& l : lines) EXPECT_EQ(l.find_first_of("\n\r\x1b"), std::string::npos) << l;
  // Searching for ": " skips whatever prefix the log puts before the text.
  EXPECT_EQ(lines[1].substr(lines[1].find(": ")), ": fin");
}

}  // namespace
}  // namespace zelvo::test
