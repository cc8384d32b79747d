// The programme and profile replies as the service writes them.
#include <gtest/gtest.h>

#include "service/ProgrammeReply.h"

namespace zelvo {
namespace {

// A day is 96 characters, one profile digit for each quarter hour (24 x 4).
std::string day(char c) { return std::string(96, c); }

// The second character must be #, and Monday starts after three lead characters. A day is present
// only once a comma closes it: in the five-comma case "rest" has none and is dropped, so days 6
// and 7 stay absent.
TEST(ProgrammeReply, ProgrammeDaysByTheirCommas) {
  struct Case {
    const char* what;
    std::string reply;
    bool parsed;
    int days;  // present days, Monday first
  } cases[] = {
      {"seven days",
       "1#C" + day('1') + "," + day('2') + "," + day('3') + "," + day('4') + "," + day('5') + "," + day('6') + "," +
           day('7') + ",",
       true, 7},
      {"after the seventh comma ignored", "7#R" + day('1') + ",a,b,c,d,e,f,tail,more,", true, 7},
      {"five commas: Saturday and Sunday absent", "1#C" + day('1') + ",a,b,c,d,rest", true, 5},
      {"no comma at all", "1#C" + day('1'), true, 0},
      {"second character not #", "##C" + day('1') + ",", true, 1},
      {"wrong second character", "1&C" + day('1') + ",a,b,c,d,e,f,", false, 0},
      {"first character # is not enough", "#1C" + day('1') + ",", false, 0},
      {"empty", "", false, 0},
      {"only the mark", "1#", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto week = parseProgramme(c.reply);
    ASSERT_EQ(week.has_value(), c.parsed);
    if (!week) continue;
    for (int i = 0; i < 7; ++i) EXPECT_EQ((*week)[size_t(i)].has_value(), i < c.days) << "day " << i + 1;
  }
  const auto week = parseProgramme("1#C" + day('1') + ",a,b,c,d,e,f,");
  EXPECT_EQ((*week)[0], day('1'));
  // Day texts are taken as they come: "f" is kept although it is not 96 characters long.
  EXPECT_EQ((*week)[6], "f");
}

// Two lead characters are dropped, whatever the second one is, and the rest is read as id,value
// pairs: "#x3,20,1,21.5," gives 3 -> 20 and 1 -> 21.5.
TEST(ProgrammeReply, ProfilesByIdWithZeroForTheMissing) {
  const auto full = parseProfiles("#,0,17,1,21,2,16,3,20,4,18,5,19,6,22,7,23,8,15.5,9,24,");
  ASSERT_TRUE(full);
  EXPECT_EQ(full->size(), 10u);
  EXPECT_EQ(full->at(0), "17");
  EXPECT_EQ(full->at(8), "15.5");
  EXPECT_EQ(full->at(9), "24");

  const auto part = parseProfiles("#x3,20,1,21.5,");
  ASSERT_TRUE(part);
  EXPECT_EQ(part->at(3), "20");
  EXPECT_EQ(part->at(1), "21.5");
  EXPECT_EQ(part->at(0), "0") << "a profile the reply does not carry is 0";
  EXPECT_EQ(part->at(9), "0");

  // The pairs (12,99), (-1,5) and (x,7) are skipped without losing step, (2,8) is kept, and the
  // closing 2 has no value, so it does not overwrite the 8.
  const auto odd = parseProfiles("#,12,99,-1,5,x,7,2,8,2,");
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->size(), 10u) << "ids outside 0-9 are skipped";
  EXPECT_EQ(odd->at(2), "8");

  EXPECT_FALSE(parseProfiles(""));
  EXPECT_FALSE(parseProfiles("&,0,17,"));
  EXPECT_FALSE(parseProfiles(" #,0,17,"));
}

}  // namespace
}  // namespace zelvo
