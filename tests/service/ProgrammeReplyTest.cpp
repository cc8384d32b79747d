// The programme and profile replies as the service writes them, and as they come
// when cut short: what a reply does not carry whole is left out, never filled in.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "service/ProgrammeReply.h"

namespace zelvo {
namespace {

// Feeds hand-built reply strings to parseProgramme and parseProfiles and compares what comes back.
// Each test keeps its cases in a table and runs them in one loop, with the case's description
// traced so that a failure names it. Two outcomes are kept apart: no value at all when the reply
// lacks its mark, and a value with gaps when the mark is there but a day or a profile is not
// whole.
std::string day(char c) { return std::string(96, c); }

// "1#C" and the days, each followed by ",".
std::string weekOf(const std::vector<std::string>& days) {
  std::string s = "1#C";
  for (const std::string& d : days) s += d + ",";
  return s;
}

TEST(ProgrammeReply, ProgrammeDaysByTheirCommasAndOnlyWhole) {
  // A different digit for each day shows up a day stored in the wrong place: if an empty Tuesday
  // shifted the rest, Wednesday would read as 4s instead of 3s.
  const std::vector<std::string> full = {day('1'), day('2'), day('3'), day('4'), day('5'), day('6'), day('7')};
  std::vector<std::string> cutSaturday = full;
  cutSaturday[5].pop_back();
  std::vector<std::string> letterInWednesday = full;
  // The length stays 96, so only a check of the characters can reject this day.
  letterInWednesday[2][40] = 'x';
  std::vector<std::string> emptyTuesday = full;
  emptyTuesday[1].clear();
  std::vector<std::string> longThursday = full;
  longThursday[3] += "4";
  // The mark is a # in second place, whatever stands first: "##C" parses and "#1C" does not. With
  // the mark alone the reply still parses, as a week with no days.
  struct Case {
    const char* what;
    std::string reply;
    bool parsed;
    std::vector<int> present;  // days present, 1 = Monday
  } cases[] = {
      {"seven days", weekOf(full), true, {1, 2, 3, 4, 5, 6, 7}},
      {"after the seventh comma ignored", weekOf(full) + "tail,more,", true, {1, 2, 3, 4, 5, 6, 7}},
      {"six days: Sunday's comma missing", weekOf(full).substr(0, weekOf(full).size() - 1), true, {1, 2, 3, 4, 5, 6}},
      {"six days and nothing more", weekOf({full.begin(), full.end() - 1}), true, {1, 2, 3, 4, 5, 6}},
      {"five commas: Saturday and Sunday absent",
       weekOf({full.begin(), full.end() - 2}) + "rest",
       true,
       {1, 2, 3, 4, 5}},
      {"a day cut short to 95 digits", weekOf(cutSaturday), true, {1, 2, 3, 4, 5, 7}},
      {"a day with a character that is not a digit", weekOf(letterInWednesday), true, {1, 2, 4, 5, 6, 7}},
      {"an empty day", weekOf(emptyTuesday), true, {1, 3, 4, 5, 6, 7}},
      {"a day of 97 digits", weekOf(longThursday), true, {1, 2, 3, 5, 6, 7}},
      {"no comma at all", "1#C" + day('1'), true, {}},
      {"second character # after a first #", "##C" + day('1') + ",", true, {1}},
      {"only the mark", "1#", true, {}},
      {"wrong second character", "1&C" + day('1') + ",a,b,c,d,e,f,", false, {}},
      {"first character # is not enough", "#1C" + day('1') + ",", false, {}},
      {"empty", "", false, {}},
      {"&", "&", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto week = parseProgramme(c.reply);
    ASSERT_EQ(week.has_value(), c.parsed);
    if (!week) continue;
    for (int d = 1; d <= 7; ++d) {
      const Text& got = (*week)[size_t(d - 1)];
      const bool wanted = std::find(c.present.begin(), c.present.end(), d) != c.present.end();
      EXPECT_EQ(got.has_value(), wanted) << "day " << d;
      // Compares the digits only when the day is there and expected; a disagreement about presence
      // was reported just above, and an absent day must not be dereferenced.
      if (got && wanted) EXPECT_EQ(*got, full[size_t(d - 1)]) << "day " << d;
    }
  }
}

// Pairs of id and value start at the third character, so "#x3,20," gives 3 the value 20. A pair
// counts only once the comma after its value has come: in "...9,24" the 24 could be a cut 24.5, so
// 9 is left out. A bad pair is dropped whole and reading goes on in step: 12,99 then -1,5 then x,7
// are passed over before 2,8 is kept.
TEST(ProgrammeReply, ProfilesByIdOnlyThoseCarried) {
  using Values = std::map<int, std::string>;
  struct Case {
    const char* what;
    std::string reply;
    // nullopt stands for a reply without its mark, an empty map for a mark with no usable pair.
    std::optional<Values> expected;
  } cases[] = {
      {"all ten", "#,0,17,1,21,2,16,3,20,4,18,5,19,6,22,7,23,8,15.5,9,24,",
       Values{{0, "17"},
              {1, "21"},
              {2, "16"},
              {3, "20"},
              {4, "18"},
              {5, "19"},
              {6, "22"},
              {7, "23"},
              {8, "15.5"},
              {9, "24"}}},
      {"only 0 and 1", "#,0,17,1,21,", Values{{0, "17"}, {1, "21"}}},
      {"in any order", "#x3,20,1,21.5,", Values{{3, "20"}, {1, "21.5"}}},
      {"the last entry cut after its value", "#,0,17,1,21,9,24", Values{{0, "17"}, {1, "21"}}},
      {"the last entry cut after its id", "#,0,17,1,21,9,", Values{{0, "17"}, {1, "21"}}},
      {"ids outside 0-9 skipped", "#,12,99,-1,5,x,7,2,8,2.5,3,", Values{{2, "8"}}},
      {"a value that is not a number skipped", "#,0,,1,abc,2,16,", Values{{2, "16"}}},
      {"the mark only", "#", Values{}},
      {"empty", "", std::nullopt},
      {"&", "&,0,17,", std::nullopt},
      {"# not first", " #,0,17,", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(parseProfiles(c.reply), c.expected);
  }
}

}  // namespace
}  // namespace zelvo
