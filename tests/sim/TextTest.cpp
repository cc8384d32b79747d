// Decoding of queries, masking of the request log, number and stamp texts.
#include <gtest/gtest.h>

#include "text/LocalTime.h"
#include "text/LogMask.h"
#include "text/NumberText.h"
#include "text/PercentCodec.h"
#include "text/Query.h"

TEST(PercentCodec, DecodesLikeTheAppEncodes) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"abc-._~XYZ09", "abc-._~XYZ09"},
      {"a%2Bb", "a+b"},
      {"a+b", "a+b"},  // a plus is a plus, never a blank
      {"a%20b", "a b"},
      {"Sal%C3%B3n", "Salón"},
      {"%2c%2C", ",,"},
      {"100%", "100%"},
      {"%G1%4", "%G1%4"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PercentCodec::decode(c.in), c.out) << c.in;
  EXPECT_EQ(PercentCodec::encode("Salón a+b,~"), "Sal%C3%B3n%20a%2Bb%2C~");
  EXPECT_EQ(PercentCodec::decode(PercentCodec::encode("ñ&=?+% x")), "ñ&=?+% x");
}

TEST(Query, ReadsTheRawTarget) {
  const Query q = Query::parse("/zelvo/php/x.php/?&user=a%2Bb&newpass=p+q&flag&idzelvo=&user=second");
  EXPECT_EQ(q.path(), "/zelvo/php/x.php/");
  EXPECT_EQ(q.value("user"), "a+b");  // first one wins
  EXPECT_EQ(q.value("newpass"), "p+q");
  ASSERT_TRUE(q.get("flag"));
  EXPECT_EQ(*q.get("flag"), "");
  EXPECT_EQ(*q.get("idzelvo"), "");
  EXPECT_FALSE(q.get("missing"));
  EXPECT_EQ(Query::parse("/?accion=redes").value("accion"), "redes");
  EXPECT_TRUE(Query::parse("/plain").pairs().empty());
}

TEST(LogMask, MasksEverySecretValue) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"/a?&user=demo&newpass=s3cret", "/a?&user=demo&newpass=***"},
      {"/p/?user=u&pass=x%2Cy&topic=T%2Festado", "/p/?user=u&pass=***&topic=T%2Festado"},
      {"/?accion=config&user=u&newpass=a&zona=Z&wificasa=W&newpasscasa=b",
       "/?accion=config&user=u&newpass=***&zona=Z&wificasa=W&newpasscasa=***"},
      {"/admin/account?user=x&password=y", "/admin/account?user=x&password=***"},
      {"/a?%70ass=hidden", "/a?%70ass=***"},
      {"/a?user=x", "/a?user=x"},
      {"/nothing", "/nothing"},
  };
  for (const auto& c : cases) EXPECT_EQ(LogMask::maskTarget(c.in), c.out) << c.in;
  EXPECT_EQ(LogMask::maskTarget("/a?x=1\n2"), "/a?x=1?2");
}

TEST(NumberText, ShortestForm) {
  EXPECT_EQ(NumberText::format(22), "22");
  EXPECT_EQ(NumberText::format(21.5), "21.5");
  EXPECT_EQ(NumberText::format(18 + 0.1 + 0.1 + 0.1), "18.3");
  EXPECT_EQ(NumberText::format(-0.0), "0");
  EXPECT_EQ(NumberText::format(21.456, 2), "21.46");
  EXPECT_EQ(NumberText::parse("23.5"), 23.5);
  EXPECT_FALSE(NumberText::parse(""));
  EXPECT_FALSE(NumberText::parse("1 "));
  EXPECT_FALSE(NumberText::parse("0x10"));
  EXPECT_FALSE(NumberText::parse("nan"));
  EXPECT_FALSE(NumberText::parseInt("-1"));
}

TEST(LocalTime, StampsAsTheAppSendsThem) {
  setenv("TZ", "Europe/Madrid", 1);
  tzset();
  const auto monthStart = LocalTime::parseStamp("20240300000000");  // day 00 is the first
  ASSERT_TRUE(monthStart);
  EXPECT_EQ(LocalTime::minuteStamp(*monthStart), "202403010000");
  const auto end = LocalTime::parseStamp("20241231235900");
  ASSERT_TRUE(end);
  EXPECT_EQ(LocalTime::reportText(*end), "20241231 23:59:00");
  EXPECT_EQ(LocalTime::parseStamp("202412312359"), end);
  EXPECT_TRUE(LocalTime::parseStamp("20241231"));
  for (const char* bad : {"2024123123", "20241331000000", "2024123123590x", ""})
    EXPECT_FALSE(LocalTime::parseStamp(bad)) << bad;
  EXPECT_TRUE(LocalTime::isMidnightStamp("20241231000000"));
  EXPECT_FALSE(LocalTime::isMidnightStamp("202412310000"));
  const auto monday = LocalTime::parseStamp("202412300830");  // a Monday, 08:30
  EXPECT_EQ(LocalTime::weekdayFromMonday(*monday), 0);
  EXPECT_EQ(LocalTime::quarterSlot(*monday), 34);
}
