/*
 * Checks how an account-check reply is read from its first character and transport flag, and how
 * the request's sendable and loggable forms differ.
 */
#include <gtest/gtest.h>

#include "screens/homes/HomesAccountCheck.h"

namespace zelvo::homes {
namespace {

TEST(HomesAccountCheck, OnlyTheFirstCharacterOfAReplyCounts) {
  struct Case {
    std::string body;
    bool transportError;
    AccountCheck expected;
  };
  // Nothing is trimmed, so " #" is ignored rather than valid, and an empty body is ignored too
  // instead of being read past its end.
  const std::vector<Case> cases = {
      {"#", false, AccountCheck::Valid},    {"#1,", false, AccountCheck::Valid},
      {"&", false, AccountCheck::Rejected}, {"&x", false, AccountCheck::Rejected},
      {"%", false, AccountCheck::Ignored},  {"", false, AccountCheck::Ignored},
      {" #", false, AccountCheck::Ignored}, {"ok", false, AccountCheck::Ignored},
      {"#", true, AccountCheck::Ignored},  // a failed request is never a success
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body + (c.transportError ? " (failed)" : ""));
    rt::HttpResult r;
    r.body = c.body;
    r.transportError = c.transportError;
    EXPECT_EQ(readAccountCheck(r), c.expected);
  }
}

TEST(HomesAccountCheck, TheLoggableFormMasksOnlyThePassword) {
  Request r = accountCheckRequest("https://s.test", "a&b", "p w");
  // Values are percent-encoded, so the & in "a&b" becomes %26 and cannot start another parameter;
  // a space becomes %20, not a plus.
  EXPECT_EQ(r.url(), "https://s.test/zelvo/php/comprobar_user_desde_app_hash.php?&user=a%26b&newpass=p%20w");
  EXPECT_EQ(r.loggable(), "https://s.test/zelvo/php/comprobar_user_desde_app_hash.php?&user=a%26b&newpass=***");
}

}  // namespace
}  // namespace zelvo::homes
