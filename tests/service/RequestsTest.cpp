/*
 * Checks how request addresses are built and how they appear in the log. A Request joins a base, a
 * path and a lead text, then adds key=value pairs in the order they were given, with the values
 * percent-encoded. From the same pairs it gives two texts: url() with the real values, and
 * loggable() with *** for each value added through addSecret. The tests compare both forms side by
 * side, so a change to one that should not touch the other is noticed.
 */
#include <string>

#include <gtest/gtest.h>

#include "service/PercentEncode.h"
#include "service/Requests.h"

namespace zelvo {
namespace {

// Encoding works on bytes, not characters: ó is two bytes in UTF-8 and becomes %C3%B3. Hex digits
// are upper case and a space is %20, not +. The case with a zero byte passes its length
// explicitly, since a plain literal would end at that byte.
TEST(PercentEncode, OnlyUnreservedBytesPass) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"AZaz09-._~", "AZaz09-._~"},
      {"", ""},
      {" ", "%20"},
      {"a b", "a%20b"},
      {"Z1/estado", "Z1%2Festado"},
      {",SI,21.5", "%2CSI%2C21.5"},
      {"?&=", "%3F%26%3D"},
      {"+%*#", "%2B%25%2A%23"},
      {"Salón", "Sal%C3%B3n"},
      {"ñ€", "%C3%B1%E2%82%AC"},
      {std::string("a\0b", 3), "a%00b"},
      {"\xff\x7f\n", "%FF%7F%0A"},
  };
  for (auto& c : cases) EXPECT_EQ(percentEncode(c.in), c.out) << c.in;
}

// The lead is copied as given and the first pair follows it directly, so "?&" yields "?&user=". An
// & is put only between pairs, and the lead stays even when there are no pairs.
TEST(Request, BuildsBasePathLeadAndEncodedPairsInOrder) {
  struct Case {
    Request request;
    std::string url, loggable;
  } cases[] = {
      {Request("https://s.test", "/zelvo/php/datos_to_app_zelvohiste.php", "?&")
           .add("user", "ana maría")
           .addSecret("newpass", "p&ss=1"),
       "https://s.test/zelvo/php/datos_to_app_zelvohiste.php?&user=ana%20mar%C3%ADa&newpass=p%26ss%3D1",
       "https://s.test/zelvo/php/datos_to_app_zelvohiste.php?&user=ana%20mar%C3%ADa&newpass=***"},
      {Request("https://s.test", "/zelvo/php/publiestado_up.php/", "?")
           .add("user", "ana")
           .addSecret("pass", "x")
           .add("topic", "Z1/estado")
           .add("men", ",,"),
       "https://s.test/zelvo/php/publiestado_up.php/?user=ana&pass=x&topic=Z1%2Festado&men=%2C%2C",
       "https://s.test/zelvo/php/publiestado_up.php/?user=ana&pass=***&topic=Z1%2Festado&men=%2C%2C"},
      // A device's own address, with the Wi-Fi password.
      {Request("http://127.0.0.1:9", "/config", "?").add("ssid", "Casa 5G").addSecret("newpasscasa", "wifi pw"),
       "http://127.0.0.1:9/config?ssid=Casa%205G&newpasscasa=wifi%20pw",
       "http://127.0.0.1:9/config?ssid=Casa%205G&newpasscasa=***"},
      {Request("http://g.test", "/zelvo/grafica.php", "?").add("idzelvo", "Z1"),
       "http://g.test/zelvo/grafica.php?idzelvo=Z1", "http://g.test/zelvo/grafica.php?idzelvo=Z1"},
      {Request("https://s.test", "/x/", "?&"), "https://s.test/x/?&", "https://s.test/x/?&"},
      // An empty secret still shows as masked: the log never tells whether one was set.
      {Request("https://s.test", "/x/", "?&").add("user", "").addSecret("newpass", ""),
       "https://s.test/x/?&user=&newpass=", "https://s.test/x/?&user=&newpass=***"},
  };
  for (auto& c : cases) {
    EXPECT_EQ(c.request.url(), c.url);
    EXPECT_EQ(c.request.loggable(), c.loggable);
  }
}

TEST(Request, LoggableFormNeverHoldsThePasswordWhileTheAddressDoes) {
  // Holds characters that encoding changes, so the raw and encoded forms differ and each needs its
  // own search. "Marker" is the same in both and would reveal a password shown only in part.
  const std::string pass = "Marker pw ñ&=?";
  Request r = Request("https://s.test", "/zelvo/borrar_zelvo_de_db.php/", "?&")
                  .add("user", "ana")
                  .addSecret("newpass", pass)
                  .add("idzelvo", "Z1");
  // Shows first that the password really is in the address; otherwise the searches below would
  // pass for a request that had lost it.
  EXPECT_NE(r.url().find(percentEncode(pass)), std::string::npos);
  EXPECT_EQ(r.loggable().find(pass), std::string::npos);
  EXPECT_EQ(r.loggable().find(percentEncode(pass)), std::string::npos);
  EXPECT_EQ(r.loggable().find("Marker"), std::string::npos);
  EXPECT_EQ(r.loggable(), "https://s.test/zelvo/borrar_zelvo_de_db.php/?&user=ana&newpass=***&idzelvo=Z1");
}

// A plain value named like a password is not masked by its key, and a secret under
// any key is: the caller marks secrets, nothing guesses them.
TEST(Request, SecretsAreMarkedNotGuessedFromKeys) {
  Request r = Request("https://s.test", "/p/", "?").add("pass", "visible").addSecret("token", "hidden");
  EXPECT_EQ(r.loggable(), "https://s.test/p/?pass=visible&token=***");
}

}  // namespace
}  // namespace zelvo
