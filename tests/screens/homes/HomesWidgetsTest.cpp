#include <gtest/gtest.h>

#include "screens/homes/HomesAccountCheck.h"

namespace zelvo::homes {
namespace {

TEST(HomesAccountCheck, OnlyTheFirstCharacterOfAReplyCounts) {
  struct Case {
    std::string body;
    bool transportError;
    Comprobacion expected;
  };
  const std::vector<Case> cases = {
      {"#", false, Comprobacion::Valida},    {"#1,", false, Comprobacion::Valida},
      {"&", false, Comprobacion::Rechazada}, {"&x", false, Comprobacion::Rechazada},
      {"%", false, Comprobacion::Ignorada},  {"", false, Comprobacion::Ignorada},
      {" #", false, Comprobacion::Ignorada}, {"ok", false, Comprobacion::Ignorada},
      {"#", true, Comprobacion::Ignorada},  // a failed request is never a success
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body + (c.transportError ? " (failed)" : ""));
    rt::HttpResult r;
    r.body = c.body;
    r.transportError = c.transportError;
    EXPECT_EQ(leerComprobacion(r), c.expected);
  }
}

TEST(HomesAccountCheck, TheLoggableFormMasksOnlyThePassword) {
  Request r = comprobacionCuenta("https://s.test", "a&b", "p w");
  EXPECT_EQ(r.url(), "https://s.test/zelvo/php/comprobar_user_desde_app_hash.php?&user=a%26b&newpass=p%20w");
  EXPECT_EQ(r.loggable(), "https://s.test/zelvo/php/comprobar_user_desde_app_hash.php?&user=a%26b&newpass=***");
}

}  // namespace
}  // namespace zelvo::homes
