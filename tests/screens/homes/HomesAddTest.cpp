#include <functional>

#include <gtest/gtest.h>

#include "screens/homes/HomesFixture.h"
#include "screens/homes/HomesLayout.h"

namespace zelvo::test {
namespace {

TEST_F(HomesTest, EnviarSendsTheAccountCheckWithBothValuesEncoded) {
  struct Case {
    std::string user, password, url;
  };
  const std::vector<Case> cases = {
      {"ana", "pw", "https://service.test/zelvo/php/comprobar_user_desde_app_hash.php?&user=ana&newpass=pw"},
      {"ana lópez", "p&ss= 1/?#",
       "https://service.test/zelvo/php/comprobar_user_desde_app_hash.php"
       "?&user=ana%20l%C3%B3pez&newpass=p%26ss%3D%201%2F%3F%23"},
      {"o'brien", "a+b~c",
       "https://service.test/zelvo/php/comprobar_user_desde_app_hash.php"
       "?&user=o%27brien&newpass=a%2Bb~c"},
      // Empty fields go as they are: the service decides.
      {"", "", "https://service.test/zelvo/php/comprobar_user_desde_app_hash.php?&user=&newpass="},
  };
  // Each check fails at once and changes nothing, so the next can go out.
  t.http().fail(kCheckPath);
  h.open("anadir");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    t.http().clearRequests();
    h.fill("Casa", c.user, c.password);
    h.send();
    EXPECT_EQ(t.requests(), std::vector<std::string>{c.url});
  }
}

TEST(HomesAddReplies, WhatEachReplyDoes) {
  struct Case {
    std::string name;
    std::optional<std::string> reply;  // absent: the request fails
    bool stored;
    std::string notice;  // "" none
  };
  const std::vector<Case> cases = {
      {"account valid", "#", true, "Datos Vivienda Guardada"},
      {"valid with more after", "#ok,", true, "Datos Vivienda Guardada"},
      {"refused", "&", false, "Contraseña No Valida"},
      {"refused with more after", "&&", false, "Contraseña No Valida"},
      {"no data mark", "%", false, ""},
      {"garbage", "<html>502 Bad Gateway</html>", false, ""},
      {"empty", "", false, ""},
      {"mark not first", " #", false, ""},
      {"transport error", std::nullopt, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HomesApp h;
    TestApp& t = h.t;
    if (c.reply)
      t.http().reply(kCheckPath, *c.reply);
    else
      t.http().fail(kCheckPath);
    h.open("anadir");
    h.fill("Casa Playa", "ana", "pw-ana");
    h.send();
    ASSERT_EQ(t.requests(kCheckPath).size(), 1u);
    if (c.stored) {
      EXPECT_EQ(h.rows(), std::vector<std::string>{"ana||0|Casa Playa"});  // column empty, marked "0"
      EXPECT_EQ(h.credential("ana"), "pw-ana");
      EXPECT_EQ(t.datos().seleccion_vivienda, "seleccion");
      EXPECT_TRUE(h.exact(" Seleccion de Viviendas "));
      EXPECT_TRUE(h.exact("Casa Playa   ana"));
      // The first home is marked "0" like any other, yet it is the current one.
      EXPECT_EQ(t.datos().user, "ana");
      EXPECT_TRUE(h.fields().empty());
    } else {
      EXPECT_TRUE(h.rows().empty());
      EXPECT_FALSE(h.credential("ana"));
      EXPECT_EQ(t.datos().seleccion_vivienda, "anadir");
      // The form keeps what was typed.
      EXPECT_EQ(h.fieldTexts(), (std::vector<std::string>{"Casa Playa", "ana", "pw-ana"}));
    }
    if (c.notice.empty()) {
      EXPECT_EQ(t.datos().aviso_mostrado, "NO");
      // Nothing changed, so "Enviar" asks again.
      t.advance(200);
      h.send();
      EXPECT_EQ(t.requests(kCheckPath).size(), 2u);
    } else {
      EXPECT_TRUE(h.exact(c.notice));
      EXPECT_EQ(t.datos().aviso_mostrado, "SI");
    }
  }
}

TEST(HomesNoticesOverTheForm, NoNativeFieldCoversANoticeAndTheFormComesBackWhenItCloses) {
  // The runtime draws native fields above everything: while a notice shows over
  // the add form they must be neither drawn nor touchable.
  struct Case {
    std::string name;
    std::function<void(HomesApp&)> open;  // ends with the notice `title` over the add form
    std::string title, line;
  };
  const std::vector<Case> cases = {
      {"refused account", [](HomesApp& h) { h.addHome("Casa", "ana", "pw", "&"); }, "Contraseña No Valida",
       "incorrecta. O el Usuario ya esta"},
      {"no home stored: Seleccion, then Añadir",
       [](HomesApp& h) {
         h.open("seleccion");
         ASSERT_TRUE(h.exact("No hay Vivienda Asociada"));
         h.tapExact("Añadir");
         h.t.advance(300);
         h.fill("Casa", "ana", "pw");
       },
       "No hay Vivienda Asociada", "dispositivo o Zelvo asociado "},
      {"push notice over the form",
       [](HomesApp& h) {
         h.open("anadir");
         h.fill("Casa", "ana", "pw");
         h.t.trt.push.deliver(rt::PushEvent{"remote", "Alarma de temperatura en Salon"});
       },
       "Notificacion Recibida", "Alarma de"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HomesApp h;
    TestApp& t = h.t;
    c.open(h);
    ASSERT_EQ(h.fields().size(), 3u) << "the add form is built";
    ASSERT_TRUE(h.exact(" Añadir Nueva Vivienda ")) << t.allText();
    // The whole notice reads, its lines included, and no field text or box is drawn.
    EXPECT_TRUE(h.exact(c.title)) << t.allText();
    EXPECT_TRUE(t.hasText(c.line)) << t.allText();
    EXPECT_TRUE(t.hasText(" Pulse para cerrar")) << t.allText();
    EXPECT_FALSE(h.drawnText("Casa")) << "a field's text is drawn over the notice";
    for (auto& cmd : t.trt.loop().frame())
      EXPECT_FALSE(cmd.kind == rt::DrawKind::RoundedRect && cmd.y == homes::layout::kFieldY[1])
          << "a field's box is drawn";
    // A touch where a field would be reaches no field and brings up no keyboard.
    const float fx = homes::layout::kFieldX + 20, fy = homes::layout::kFieldY[1] + 20;
    t.tap(fx, fy);
    EXPECT_FALSE(t.trt.fields.keyboardShown());

    // Closing the notice brings the fields back as they were.
    t.advance(300);
    h.tapExact(" Pulse para cerrar");
    t.advance(300);
    EXPECT_FALSE(h.exact(c.title));
    EXPECT_EQ(h.fieldTexts(), (std::vector<std::string>{"Casa", "ana", "pw"}));
    EXPECT_TRUE(h.drawnText("Casa"));
    t.tap(fx, fy);
    EXPECT_TRUE(t.trt.fields.keyboardShown());
  }
}

// Typing the home's name as a push notice comes: once the notice is closed, the
// rest of the name goes on into the same field, with no second tap on it.
TEST_F(HomesTest, TypingGoesOnInTheSameFieldAfterANoticeCloses) {
  h.open("anadir");
  const float fx = homes::layout::kFieldX + 20, fy = homes::layout::kFieldY[0] + 20;
  t.tap(fx, fy);
  t.trt.loop().typeText("Ca");
  t.trt.push.deliver(rt::PushEvent{"remote", "Alarma de temperatura en Salon"});
  t.settle();
  ASSERT_TRUE(h.exact("Notificacion Recibida"));
  t.advance(300);
  h.tapExact(" Pulse para cerrar");
  t.advance(300);
  ASSERT_FALSE(h.exact("Notificacion Recibida"));
  t.trt.loop().typeText("sa");
  EXPECT_EQ(h.fieldTexts(), (std::vector<std::string>{"Casa", "", ""}));
}

TEST_F(HomesTest, AStoredUserNameKeepsItsRowAndIsToldTheHomeIsAlreadyThere) {
  h.seed("ana", "old-pw", "Casa vieja", "1");
  h.addHome("Casa nueva", "ana", "new-pw");
  EXPECT_EQ(h.rows(), std::vector<std::string>{"ana||1|Casa vieja"});
  EXPECT_EQ(h.credential("ana"), "old-pw");
  EXPECT_FALSE(h.exact("Datos Vivienda Guardada"));
  EXPECT_TRUE(h.exact("Vivienda ya Guardada"));
  EXPECT_TRUE(h.exact(" en el telefono: no se ha "));
  EXPECT_EQ(t.datos().seleccion_vivienda, "seleccion");
  EXPECT_EQ(t.datos().pass, "old-pw");
}

TEST_F(HomesTest, AHomeThePhoneCannotKeepIsToldAndNotClaimedSaved) {
  t.trt.creds.refusePuts = true;
  h.addHome("Casa", "ana", "pw-ana");
  EXPECT_TRUE(h.rows().empty());
  EXPECT_TRUE(h.exact("Vivienda No Guardada"));
  EXPECT_FALSE(h.exact("Datos Vivienda Guardada"));
  EXPECT_NE(t.console().find("almacen seguro"), std::string::npos) << t.console();
}

TEST_F(HomesTest, ASecondHomeIsAddedNotCurrent) {
  h.seed("ana", "pw-ana", "Casa", "1");
  h.addHome("Piso", "bob", "pw-bob");
  EXPECT_EQ(h.rows(), (std::vector<std::string>{"ana||1|Casa", "bob||0|Piso"}));
  EXPECT_EQ(t.datos().user, "ana");
  EXPECT_EQ(t.datos().usuarios, (std::vector<std::string>{"ana", "bob"}));
  EXPECT_TRUE(h.exact("Piso   bob"));
}

rt::ScriptedHttp::Reply late(const std::string& body, int64_t delayMs) {
  rt::ScriptedHttp::Reply r;
  r.body = body;
  r.delayMs = delayMs;
  return r;
}

TEST_F(HomesTest, AReplyAfterTheFormWentStoresNothing) {
  t.http().on(kCheckPath, late("#", 3000));
  struct Case {
    std::string name;
    std::function<void()> meanwhile;
  };
  const std::vector<Case> cases = {
      {"screen torn down", [&] { t.app->funcionesbotonesinferiores->limpiarprevia(); }},
      {"another section", [&] { h.open("eliminar"); }},
      // A new form with the same values is not the form that was checked.
      {"form built anew",
       [&] {
         h.open("anadir");
         h.fill("Casa", "ana", "pw-ana");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    h.open("anadir");
    h.fill("Casa", "ana", "pw-ana");
    ASSERT_TRUE(t.tapText("Enviar"));
    c.meanwhile();
    t.advance(4000);
    EXPECT_TRUE(h.rows().empty());
    EXPECT_FALSE(h.credential("ana"));
    EXPECT_FALSE(h.exact("Datos Vivienda Guardada"));
  }
}

TEST_F(HomesTest, AReplyForValuesChangedSinceTheCheckStoresNothing) {
  t.http().on(kCheckPath, late("#", 500));
  h.open("anadir");
  h.fill("Casa", "ana", "checked");
  ASSERT_TRUE(t.tapText("Enviar"));
  h.fill("Casa", "ana", "never-checked");
  t.advance(1000);
  EXPECT_TRUE(h.rows().empty());
  EXPECT_FALSE(h.credential("ana"));
  EXPECT_EQ(h.fieldTexts(), (std::vector<std::string>{"Casa", "ana", "never-checked"}));
}

TEST_F(HomesTest, EnviarTouchesCloserThan100msSendOnce) {
  t.http().hang(kCheckPath);
  h.open("anadir");
  h.fill("Casa", "ana", "pw");
  ASSERT_TRUE(t.tapText("Enviar"));
  ASSERT_TRUE(t.tapText("Enviar"));  // 50 ms later
  EXPECT_EQ(t.requests(kCheckPath).size(), 1u);
}

TEST_F(HomesTest, WhileACheckHangsEnviarSendsNoOther) {
  t.http().hang(kCheckPath);
  h.open("anadir");
  h.fill("Casa", "ana", "pw");
  for (int i = 0; i < 5; ++i) {
    // The notice that the check waits (late, or asked again) covers the button.
    t.advance(500);
    if (t.hasText("Enviando Datos")) {
      ASSERT_TRUE(t.tapText("Pulse para cerrar"));
      t.advance(200);  // past the touch debounce
    }
    ASSERT_TRUE(t.tapText("Enviar"));
    t.advance(500);
    // Every touch after the first is told that the check still waits.
    EXPECT_EQ(t.hasText("Enviando Datos"), i > 0) << i;
  }
  EXPECT_EQ(t.requests(kCheckPath).size(), 1u);
  EXPECT_TRUE(h.rows().empty());
  EXPECT_FALSE(t.hasText("Contraseña No Valida"));
}

TEST_F(HomesTest, AnAccountCheckAnsweredAfter40sSavesTheHome) {
  t.http().setBound(rt::kReplyBoundMs);
  t.http().on(kCheckPath, rt::ScriptedHttp::Reply{.body = "#", .delayMs = 40000});
  h.open("anadir");
  h.fill("Casa", "ana", "pw");
  ASSERT_TRUE(t.tapText("Enviar"));
  t.advance(35000);
  EXPECT_TRUE(t.hasText("Enviando Datos"));
  EXPECT_TRUE(h.rows().empty());
  t.advance(6000);
  EXPECT_TRUE(t.hasText("Datos Vivienda Guardada"));
  EXPECT_FALSE(t.hasText("Enviando Datos"));
  EXPECT_EQ(h.rows(), std::vector<std::string>{"ana||0|Casa"});
}

}  // namespace
}  // namespace zelvo::test
