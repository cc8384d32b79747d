// A stored home whose password is not in the credential store (an earlier
// version could leave one): the start opens the homes screen, which asks for it;
// nothing goes to the service with an empty password, and once the service takes
// the typed one it is stored and the home is used.
#include <regex>

#include <gtest/gtest.h>

#include "core/Ventana.h"
#include "screens/homes/HomesFixture.h"

namespace zelvo::test {
namespace {

constexpr const char* kTyped = "Mk-typed-5Rt!q";
constexpr const char* kTypedEncoded = "Mk-typed-5Rt%21q";

// Requests that carry an empty password.
std::vector<std::string> withEmptyPassword(const std::vector<std::string>& requests) {
  static const std::regex empty("[?&](newpass|pass)=(&|$)");
  std::vector<std::string> out;
  for (const std::string& r : requests)
    if (std::regex_search(r, empty)) out.push_back(r);
  return out;
}

// An app started on a data.db holding "ana" with no password anywhere.
struct MissingPasswordApp {
  TestApp t;
  explicit MissingPasswordApp(const std::string& checkReply = "#") {
    sqlite3Cli(dbPath(t.trt), std::string(kLegacySchema) + "INSERT INTO datos_alfa VALUES ('ana','','1','Casa');");
    t.http().reply("/zelvo/", "&");
    t.http().reply(kCheckPath, checkReply);
    t.start();
    t.advance(1000);
  }
  bool exact(const std::string& text) const {
    for (auto& v : t.texts())
      if (v.text == text) return true;
    return false;
  }
  void tapExact(const std::string& text) {
    for (auto& v : t.texts())
      if (v.text == text) return t.tap(v.x + v.w / 2, v.y + v.h / 2);
    ADD_FAILURE() << "no text \"" << text << "\"\n" << t.allText();
  }
  void closeNotice() {
    tapExact(" Pulse para cerrar");
    t.advance(300);
  }
  void typeAndSend(const std::string& password) {
    auto ids = t.trt.fields.inReadingOrder();
    ASSERT_EQ(ids.size(), 1u) << "one field: the password";
    t.trt.fields.setText(ids[0], password);
    ASSERT_TRUE(t.tapText("Enviar"));
    t.advance(200);
  }
};

TEST(HomesMissingPassword, TheStartAsksForItInTheHomesScreen) {
  MissingPasswordApp a;
  EXPECT_EQ(a.t.g().ventana, ventana::usuarios);
  EXPECT_FALSE(a.t.datos().pass);
  EXPECT_TRUE(a.exact("Falta la Contraseña")) << a.t.allText();
  EXPECT_TRUE(a.exact(" La vivienda actual no tiene "));
  a.closeNotice();
  EXPECT_TRUE(a.exact(" La Vivienda Actual es: Casa"));
  EXPECT_TRUE(a.exact(" Usuario: ana"));
  EXPECT_TRUE(a.exact(" Contraseña: "));
  EXPECT_TRUE(a.exact("Casa   ana"));
  EXPECT_EQ(a.t.trt.fields.inReadingOrder().size(), 1u);
  EXPECT_EQ(withEmptyPassword(a.t.requests()), std::vector<std::string>{});
  EXPECT_EQ(a.t.requests(), std::vector<std::string>{}) << "nothing is asked of the service without a password";
}

TEST(HomesMissingPassword, WhatTheTypedPasswordAndTheReplyDo) {
  struct Case {
    const char* what;
    std::string typed, reply;
    std::string notice;
    bool sent, stored;
  } cases[] = {
      {"nothing typed", "", "#", "Contraseña Vacia", false, false},
      {"refused by the service", kTyped, "&", "Contraseña No Valida", true, false},
      {"no answer worth reading", kTyped, "?", "", true, false},
      {"taken by the service", kTyped, "#", "Contraseña Guardada", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MissingPasswordApp a(c.reply);
    a.closeNotice();
    a.t.http().clearRequests();
    a.typeAndSend(c.typed);
    const auto checks = a.t.requests(kCheckPath);
    EXPECT_EQ(checks, c.sent ? std::vector<std::string>{std::string("https://service.test") + kCheckPath +
                                                        "?&user=ana&newpass=" + kTypedEncoded}
                             : std::vector<std::string>{});
    if (!c.notice.empty()) {
      EXPECT_TRUE(a.exact(c.notice)) << a.t.allText();
    }
    EXPECT_EQ(a.t.trt.creds.get("datos_alfa/ana"), c.stored ? std::optional<std::string>(kTyped) : std::nullopt);
    if (c.stored) {
      // The start sequence runs again, now with the password: the thermostat screen.
      EXPECT_EQ(a.t.datos().pass, kTyped);
      EXPECT_EQ(a.t.g().ventana, ventana::principal);
      EXPECT_FALSE(a.t.requests("tipos_de_dispositivos").empty());
    } else {
      EXPECT_EQ(a.t.g().ventana, ventana::usuarios);
      EXPECT_FALSE(a.t.datos().pass);
    }
    EXPECT_EQ(withEmptyPassword(a.t.requests()), std::vector<std::string>{});
    EXPECT_EQ(a.t.console().find(kTyped), std::string::npos);
  }
}

// Choosing another stored home that has no password asks for that one.
TEST(HomesMissingPassword, ChoosingAHomeWithoutItAsksForIt) {
  HomesApp h;
  h.seed("ana", "pw-ana", "Casa", "1");
  sqlite3Cli(dbPath(h.t.trt), "INSERT INTO datos_alfa VALUES ('bob','','0','Piso');");
  h.open("seleccion");
  h.t.http().clearRequests();
  h.tapExact("Piso   bob");
  h.t.advance(1000);
  EXPECT_EQ(h.t.g().ventana, ventana::usuarios);
  EXPECT_EQ(h.t.datos().user, "bob");
  EXPECT_FALSE(h.t.datos().pass);
  EXPECT_TRUE(h.exact("Falta la Contraseña"));
  EXPECT_EQ(h.t.requests(), std::vector<std::string>{});
}

// Wherever the bar leads while the password is missing, no request goes out
// with an empty one.
TEST(HomesMissingPassword, NoScreenSendsAnEmptyPassword) {
  MissingPasswordApp a;
  a.closeNotice();
  for (const char* button : {"Principal", "Ajustes", "Programar", "Enlazar", "Viviendas", "Principal"}) {
    SCOPED_TRACE(button);
    if (a.exact(" Pulse para cerrar")) a.closeNotice();
    a.tapExact(button);
    a.t.advance(8000);
    EXPECT_EQ(withEmptyPassword(a.t.requests()), std::vector<std::string>{});
  }
  EXPECT_EQ(a.t.g().ventana, ventana::usuarios) << "\"Principal\" leads back to the question";
}

}  // namespace
}  // namespace zelvo::test
