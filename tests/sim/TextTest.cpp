// Decoding of queries, masking of the request log, number and stamp texts,
// and the exact query forms and value rules of the endpoints.
#include <gtest/gtest.h>

#include "server/ValueRules.h"
#include "server/WireForm.h"
#include "text/LocalTime.h"
#include "text/LogMask.h"
#include "text/NumberText.h"
#include "text/PercentCodec.h"
#include "text/Query.h"

// Checks the text helpers and the endpoint rules directly, without a running simulator. Most tests
// are tables of inputs with the expected text or verdict. The pieces build on each other: a
// WireForm checks the opening, key order and encoding of a query and hands values to a ValueRules
// rule. Rules and forms answer with a reason when they refuse and with nothing when they accept,
// so an empty result means success.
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
  // ó is two bytes in UTF-8, hence %C3%B3. Hex digits are upper case, a blank becomes %20, and "~"
  // stays as it is.
  EXPECT_EQ(PercentCodec::encode("Salón a+b,~"), "Sal%C3%B3n%20a%2Bb%2C~");
  EXPECT_EQ(PercentCodec::decode(PercentCodec::encode("ñ&=?+% x")), "ñ&=?+% x");
}

TEST(Query, ReadsTheRawTarget) {
  // Packs the odd cases into one target: an empty pair after "?", an encoded and a bare plus, a
  // key without "=", an empty value and a repeated key.
  const Query q = Query::parse("/zelvo/php/x.php/?&user=a%2Bb&newpass=p+q&flag&idzelvo=&user=second");
  EXPECT_EQ(q.path(), "/zelvo/php/x.php/");
  EXPECT_EQ(q.value("user"), "a+b");  // first one wins
  EXPECT_EQ(q.value("newpass"), "p+q");
  // A key without "=" counts as present with an empty value, unlike a missing key, which gives no
  // value at all.
  ASSERT_TRUE(q.get("flag"));
  EXPECT_EQ(*q.get("flag"), "");
  EXPECT_EQ(*q.get("idzelvo"), "");
  EXPECT_FALSE(q.get("missing"));
  EXPECT_EQ(Query::parse("/?accion=redes").value("accion"), "redes");
  EXPECT_TRUE(Query::parse("/plain").pairs().empty());
}

// The key is compared in decoded form, so %70ass is masked like pass, yet it is printed as it was
// sent. Other values keep their encoding.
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
  // A line break in a target becomes "?", so one request cannot spread over two log lines.
  EXPECT_EQ(LogMask::maskTarget("/a?x=1\n2"), "/a?x=1?2");
}

TEST(NumberText, ShortestForm) {
  EXPECT_EQ(NumberText::format(22), "22");
  EXPECT_EQ(NumberText::format(21.5), "21.5");
  // The sum is slightly off 18.3 in binary; rounding to 14 significant digits removes the error.
  EXPECT_EQ(NumberText::format(18 + 0.1 + 0.1 + 0.1), "18.3");
  EXPECT_EQ(NumberText::format(-0.0), "0");
  EXPECT_EQ(NumberText::format(21.456, 2), "21.46");
  EXPECT_EQ(NumberText::format(1e20), "100000000000000000000") << "never an exponent";
  EXPECT_EQ(NumberText::format(-1.5e-7), "-0.00000015");
  // Only 14 significant digits are kept: 12345678901234|5678 rounds up to 12345678901235, and
  // zeros fill the remaining places.
  EXPECT_EQ(NumberText::format(123456789012345678.0), "123456789012350000");
  // What format writes must pass the strict check, or the two would disagree on the shortest form.
  // 0.1 + 0.2 is included because its binary sum is not exactly 0.3.
  for (const double v : {1e20, 1.5e-7, 22.0, 0.1 + 0.2, 962.03125})
    EXPECT_TRUE(NumberText::isShortestPlain(NumberText::format(v))) << NumberText::format(v);
  EXPECT_EQ(NumberText::parse("23.5"), 23.5);
  EXPECT_FALSE(NumberText::parse(""));
  EXPECT_FALSE(NumberText::parse("1 "));
  EXPECT_FALSE(NumberText::parse("0x10"));
  EXPECT_FALSE(NumberText::parse("nan"));
  EXPECT_FALSE(NumberText::parseInt("-1"));
}

TEST(LocalTime, StampsAsTheAppSendsThem) {
  // The results depend on the zone, so it is fixed here; tzset makes the C library read it. The
  // setting remains for the rest of the process.
  setenv("TZ", "Europe/Madrid", 1);
  tzset();
  const auto monthStart = LocalTime::parseStamp("20240300000000");  // day 00 is the first
  ASSERT_TRUE(monthStart);
  EXPECT_EQ(LocalTime::minuteStamp(*monthStart), "202403010000");
  const auto end = LocalTime::parseStamp("20241231235900");
  ASSERT_TRUE(end);
  EXPECT_EQ(LocalTime::reportText(*end), "20241231 23:59:00");
  // A stamp without seconds means second 0, so 12 and 14 digits give the same time.
  EXPECT_EQ(LocalTime::parseStamp("202412312359"), end);
  EXPECT_TRUE(LocalTime::parseStamp("20241231"));
  // In turn: an hour without minutes, month 13, a letter among 14 characters, and an empty text.
  for (const char* bad : {"2024123123", "20241331000000", "2024123123590x", ""})
    EXPECT_FALSE(LocalTime::parseStamp(bad)) << bad;
  EXPECT_TRUE(LocalTime::isMidnightStamp("20241231000000"));
  // The same midnight in 12 digits does not count; the form with seconds is required.
  EXPECT_FALSE(LocalTime::isMidnightStamp("202412310000"));
  const auto monday = LocalTime::parseStamp("202412300830");  // a Monday, 08:30
  EXPECT_EQ(LocalTime::weekdayFromMonday(*monday), 0);
  // Quarter hours since midnight: 8 * 4 + 30 / 15 = 34.
  EXPECT_EQ(LocalTime::quarterSlot(*monday), 34);
}

// The limit is on significant digits, not length: 1000000000000000 passes with one, while
// 123456789012345 fails with 15.
TEST(NumberText, ShortestPlainFormOnly) {
  for (const char* good :
       {"0", "22", "21.5", "-1.5", "0.05", "18.3", "962.03125", "12345678901234", "1000000000000000"})
    EXPECT_TRUE(NumberText::isShortestPlain(good)) << good;
  for (const char* bad : {"", "22.0", "22.", ".5", "022", "-0", "0.0", "+1", "1e20", "1e+20", "18.300000000000001",
                          "123456789012345", "1,5", " 1", "--1", "0x10"})
    EXPECT_FALSE(NumberText::isShortestPlain(bad)) << bad;
}

TEST(WireForm, KeysInOrderEncodedExactly) {
  // A key without a rule takes any correctly encoded value, even an empty one; dia also has to
  // satisfy its own rule.
  const WireForm form("?&", {{"user"}, {"newpass"}, {"dia", ValueRules::oneOf({"1", "2"})}});
  struct Case {
    const char* query;
    const char* reason;  // nullptr: taken
  } cases[] = {
      {"?&user=a&newpass=&dia=1", nullptr},
      {"?&user=Sal%C3%B3n%20%2B&newpass=x&dia=2", nullptr},
      {"", "open with"},
      {"?user=a&newpass=b&dia=1", "open with"},
      {"?&&user=a&newpass=b&dia=1", "expected key \"user\" at position 1"},
      {"?&newpass=b&user=a&dia=1", "expected key \"user\" at position 1"},
      {"?&user=a&dia=1&newpass=b", "expected key \"newpass\" at position 2"},
      {"?&user=a&newpass=b", "\"dia\" is missing"},
      {"?&user=a&newpass=b&dia=1&", "unexpected text"},
      {"?&user=a&newpass=b&dia=1&x=2", "unexpected text"},
      {"?&user&newpass=b&dia=1", "expected key \"user\""},
      {"?&user=a&newpass=b&dia=3", "\"dia\" must be one of \"1\", \"2\""},
      {"?&user=Sal\xC3\xB3n&newpass=b&dia=1", "\"user\" is not percent-encoded"},  // raw UTF-8
      {"?&user=a+b&newpass=b&dia=1", "\"user\" is not percent-encoded"},
      {"?&user=Sal%c3%b3n&newpass=b&dia=1", "\"user\" is not percent-encoded"},  // lower-case hex
      {"?&user=%41&newpass=b&dia=1", "\"user\" is not percent-encoded"},         // an unreserved byte encoded
      {"?&user=a%2&newpass=b&dia=1", "\"user\" is not percent-encoded"},
      {"?&user=a=b&newpass=b&dia=1", "\"user\" is not percent-encoded"},
  };
  for (const Case& c : cases) {
    const auto m = form.check(c.query);
    if (!c.reason) {
      // m->reason is read only when the check fails, which is when m holds a refusal.
      EXPECT_FALSE(m) << c.query << ": " << m->reason;
    } else {
      ASSERT_TRUE(m) << c.query;
      EXPECT_NE(m->reason.find(c.reason), std::string::npos) << c.query << ": " << m->reason;
    }
  }
  // Of two forms, the one the query matches; else the one it came closest to.
  const std::vector<WireForm> ap{WireForm("?", {{"accion", ValueRules::oneOf({"redes"})}}),
                                 WireForm("?", {{"accion", ValueRules::oneOf({"config"})}, {"user"}})};
  EXPECT_FALSE(checkAgainst(ap, "?accion=redes"));
  EXPECT_FALSE(checkAgainst(ap, "?accion=config&user=u"));
  // Both forms refuse this query. The first fails at the value of accion, the second gets past it
  // and lacks only user, so the second one's reason is given.
  EXPECT_NE(checkAgainst(ap, "?accion=config").value_or("").find("\"user\" is missing"), std::string::npos);
}

TEST(ValueRules, StampsAndRecords) {
  struct Case {
    // Takes the value and returns the reason for refusing it, or nothing. The stamp rules differ
    // on purpose in the table: monthStart demands day 00, while minuteStampWithSeconds refuses it
    // and checks the calendar, so February 29 passes in 2024 but not in 2023.
    WireForm::Rule rule;
    std::vector<std::string> good, bad;
  } cases[] = {
      {ValueRules::monthStart(),
       {"20240300000000", "20241200000000"},
       {"20240301000000", "202403000000", "20241300000000", "2024030000000x"}},
      {ValueRules::minuteStampWithSeconds(),
       {"20240314090500", "20241231235900", "20240229000000"},
       {"202403140905", "20240314090501", "20230229000000", "20240314240000", "20240300090500"}},
      {ValueRules::rangeStamp(),
       {"202403140905", "20240314090500", "20240314000000"},
       {"2024031409050", "20240314090559", "202403140960"}},
      {ValueRules::stateTopic(), {"ZV1A2B3C/estado", "/estado"}, {"ZV1A2B3C", "estado", "ZV1/x/estado", "ZV1/estado/"}},
      {ValueRules::publishRecord(),
       {",,", ",SI,21.46", ",NO,", ",OF,7", ",,,,,SI,,", "A,Garaje,,,,,,", ",,,,,,,,,,,,,,NO", "cini", "c0",
        ",NO,,0.5,7,,,-1.5,1,2,3,4,2,R,,", ",NO,,,,,,"},
       {"", "cfoo", ",XX,", ",SI,22.0", ",SI,1e3", ",,,,,maybe", ",,,,,,x", ",,,,,,,,,,,,,Q", ",,,,,,,,,,,,,,,x",
        ",,,,,,,,,,,,,,,,", "B,,", "A,Z,1"}},
  };
  for (const Case& c : cases) {
    for (const std::string& v : c.good) EXPECT_FALSE(c.rule(v)) << v << ": " << c.rule(v).value_or("");
    // Only the fact of a refusal is checked here, not its wording.
    for (const std::string& v : c.bad) EXPECT_TRUE(c.rule(v)) << v;
  }
}
