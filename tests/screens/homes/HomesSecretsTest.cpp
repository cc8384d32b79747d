/*
 * Sends accounts through the homes screen's add form against a scripted account-check service,
 * where "&" refuses and "#" accepts. One test repeats a search of the drawn text, the console and
 * the files for the password after successive steps, while the credential lookup must still return
 * it. The other carries a user name with an apostrophe through the request, the stored row, the
 * choice and the deletion.
 */
#include <gtest/gtest.h>

#include "screens/homes/HomesFixture.h"

namespace zelvo::test {
namespace {

// Unreserved characters only, so its percent-encoded form is itself.
constexpr const char* kSecret = "Zq9-secreto_del.hogar~7";

TEST_F(HomesTest, ThePasswordIsNeverDrawnLoggedOrWrittenToAFile) {
  auto check = [&](const std::string& step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(h.everythingDrawn().find(kSecret), std::string::npos);
    EXPECT_EQ(t.console().find(kSecret), std::string::npos);
    EXPECT_FALSE(h.filesHold(kSecret));
  };
  t.http().reply(kCheckPath, "&");
  h.open("anadir");
  h.fill("Casa", "ana", kSecret);
  check("typed into the secure field");
  h.send();
  ASSERT_TRUE(h.exact("Contraseña No Valida"));
  check("refused");

  t.http().reply(kCheckPath, "#");
  t.advance(300);
  h.tapExact(" Pulse para cerrar");
  t.advance(300);
  // Sent again without refilling: the form keeps its values through a refusal, and the credential
  // check below relies on that.
  h.send();
  ASSERT_TRUE(h.exact("Datos Vivienda Guardada"));
  EXPECT_EQ(h.credential("ana"), kSecret);
  check("stored, choose section shown");
  // The request went out whole; the log has it with the password masked.
  EXPECT_NE(t.console().find("comprobar_user_desde_app_hash.php?&user=ana&newpass=***"), std::string::npos);

  t.advance(300);
  ASSERT_TRUE(t.tapText("Casa   ana"));
  t.advance(20000);
  check("chosen, device screen polling");
  h.open("seleccion");
  check("choose section again");
}

TEST_F(HomesTest, AUserNameWithAQuoteIsStoredChosenAndDeletedAsTyped) {
  t.http().reply(kCheckPath, "#");
  h.open("anadir");
  h.fill("Casa d'Ana", "o'brien", "pw'1");
  h.send();
  ASSERT_EQ(t.requests(kCheckPath).size(), 1u);
  // The apostrophe travels as %27 in the query, while the row and the credential below hold it as
  // typed.
  EXPECT_NE(t.requests(kCheckPath)[0].find("?&user=o%27brien&newpass=pw%271"), std::string::npos);
  EXPECT_EQ(h.rows(), std::vector<std::string>{"o'brien||0|Casa d'Ana"});
  EXPECT_EQ(h.credential("o'brien"), "pw'1");
  EXPECT_TRUE(h.exact("Casa d'Ana   o'brien"));
  EXPECT_TRUE(h.exact(" Usuario: o'brien"));

  h.seed("bob", "pw-bob", "Piso");
  h.open("seleccion");
  ASSERT_TRUE(t.tapText("Casa d'Ana   o'brien"));
  // Choosing a home turns the third part of its row from 0 to 1, and bob's stays 0.
  EXPECT_EQ(h.rows(), (std::vector<std::string>{"o'brien||1|Casa d'Ana", "bob||0|Piso"}));
  EXPECT_EQ(t.datos().user, "o'brien");

  h.open("seleccion");
  h.tapDelete("Casa d'Ana   o'brien");
  h.answer("SI");
  EXPECT_EQ(h.rows(), std::vector<std::string>{"bob||0|Piso"});
  EXPECT_FALSE(h.credential("o'brien"));
}

}  // namespace
}  // namespace zelvo::test
