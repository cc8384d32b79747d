#include <functional>

#include <gtest/gtest.h>

#include "screens/provisioning/LinkDeviceFixture.h"
#include "store/StoredTable.h"

namespace zelvo::test {
namespace {

// Status replies of the thermostat for the linked device, once registered.
void thermostatReplies(TestApp& t, const std::string& id, const std::string& zona) {
  t.http().reply("datos_to_app_zelvohiste.php", "#" + id + "," + zona +
                                                    ",20.4,21,1,0,S,202612231000,MANUAL,202612231010,35,ZELVO,"
                                                    "0.5,7,1,NO,1,2,3,4,2,C,SI,X");
}

TEST(LinkDeviceOutcome, FirstConnectionWithNoHomeStoresHabitualRegistersAndShowsTheThermostat) {
  LinkApp a;
  a.echoingDevice("ZV9", "Dormitorio", "n");
  a.t.http().fail(kRegisterPath);
  a.formFor("MiCasa");
  a.fill({"clave-de-casa", "Dormitorio"});
  a.submit();
  // Configured: the proposed account stored as the current home "habitual".
  auto sent = a.t.requests(kConfig);
  ASSERT_EQ(sent.size(), 1u);
  const std::string user = queryValue(sent[0], "user"), pass = queryValue(sent[0], "newpass");
  EXPECT_EQ(user.size(), 10u);
  EXPECT_EQ(pass.size(), 10u);
  EXPECT_EQ(a.rows(), std::vector<std::string>{user + "||1|habitual"});
  EXPECT_EQ(a.t.trt.creds.get(credentialKey(kHomesTable, user)), pass);
  EXPECT_EQ(a.d().user, user);
  EXPECT_EQ(a.d().vivienda, "habitual");
  EXPECT_EQ(a.t.g().ventana, "principal");
  EXPECT_TRUE(a.t.hasText("Enlace Correcto"));
  EXPECT_TRUE(a.t.hasText("Hemos iniciado y enlazado"));
  EXPECT_TRUE(a.fields().empty());
  EXPECT_FALSE(a.t.hasText("Esperando Datos...."));
  // The registration: first 2000 ms later, with the proposed account; failures
  // show the waiting notice and it tries again, also across a change of screen.
  EXPECT_TRUE(a.t.requests(kRegisterPath).empty());
  a.t.advance(2000);
  ASSERT_EQ(a.t.requests(kRegisterPath).size(), 1u);
  EXPECT_EQ(a.t.requests(kRegisterPath)[0], "https://service.test/zelvo/php/insertar_desde_app_hash.php?&user=" + user +
                                                "&newpass=" + pass + "&idzelvo=ZV9&zona=Dormitorio&tipo=ZELVO");
  EXPECT_TRUE(a.t.hasText("Esperando conexion de Red"));
  a.t.advance(300);
  ASSERT_TRUE(a.t.tapText("Ajustes"));
  EXPECT_EQ(a.t.g().ventana, "ajustes");
  a.t.advance(4000);
  EXPECT_EQ(a.t.requests(kRegisterPath).size(), 3u);
  // Success: the start sequence runs from whatever screen is built.
  a.t.http().reply(kRegisterPath, "#");
  thermostatReplies(a.t, "ZV9", "Dormitorio");
  a.t.advance(2000);
  EXPECT_TRUE(a.t.hasText("Dispositivo Registrado"));
  EXPECT_EQ(a.t.g().ventana, "principal");
  EXPECT_EQ(a.t.app->registration->attemptsInFlight(), 0u);
  ASSERT_TRUE(a.t.tapText("Pulse para cerrar"));
  a.t.advance(10000);
  EXPECT_EQ(a.t.requests(kRegisterPath).size(), 4u);
  EXPECT_TRUE(a.t.hasText("Dormitorio")) << a.t.allText();
  // No password in the console or any file of the data directory.
  for (const std::string& secret : {pass, std::string("clave-de-casa")}) {
    EXPECT_FALSE(a.t.trt.console.contains(secret)) << secret;
    EXPECT_FALSE(a.filesHold(secret)) << secret;
  }
  // The proposed user name stays out of the linking's log lines and status line.
  for (const std::string& line : a.t.trt.console.lines)
    if (line.find("accion=") != std::string::npos || line.find("insertar") != std::string::npos) {
      EXPECT_EQ(line.find(user), std::string::npos) << line;
    }
}

TEST(LinkDeviceOutcome, ConfigurationRepliesWithNoHomeLoaded) {
  struct Case {
    const char* reply;
    bool stored;
    bool registers;
    const char* zona;  // zona after the start sequence: unset by the change of home
  };
  const Case cases[] = {
      // An initialised device with an account of its own: stored and selected, not registered.
      {"#ZV5,suya,clave-suya,Cocina,i,", true, false, nullptr},
      // Fewer than five fields: the flag repeats the last field; stored, not registered.
      {"#ZV5,suya,clave-suya", true, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    LinkApp a;
    a.t.http().reply(kConfig, c.reply);
    a.formFor("MiCasa");
    a.fill({"clave", "Salon"});
    a.submit();
    EXPECT_EQ(a.rows(), std::vector<std::string>{"suya||1|habitual"});
    EXPECT_EQ(a.d().user, "suya");
    a.t.advance(10000);
    EXPECT_EQ(a.t.requests(kRegisterPath).empty(), !c.registers);
  }
}

struct WithHome : ::testing::Test {
  LinkApp a;
  void SetUp() override {
    ASSERT_TRUE(a.store().insertHome("ana", "pw-ana", "1", "Casa"));
    a.t.app->ctx.nav.runStart();  // the thermostat of "ana"
    a.t.advance(1000);
    ASSERT_EQ(a.d().user, "ana");
    ASSERT_TRUE(a.t.tapText("Enlazar"));
    a.t.advance(300);
  }
  void linkByAddress(const std::string& reply) {
    a.t.http().reply(kConfig, reply);
    a.deviceInitialised();
    a.fill({"127", "0", "0", "23"});
    a.submit();
  }
};

TEST_F(WithHome, ADeviceWithAnotherAccountBecomesTheHomeApartamento) {
  linkByAddress("#ZV7,otra,pw-otra,Estudio,i,");
  EXPECT_EQ(a.t.requests(kConfig),
            std::vector<std::string>{"http://127.0.0.23:9/?accion=config&user=ana&newpass=pw-ana&zona=Casa"
                                     "&wificasa=&newpasscasa="});
  EXPECT_EQ(a.rows(), (std::vector<std::string>{"ana||0|Casa", "otra||1|apartamento"}));
  EXPECT_EQ(a.d().user, "otra");
  EXPECT_EQ(a.d().vivienda, "apartamento");
  EXPECT_EQ(a.t.g().ventana, "principal");
  EXPECT_TRUE(a.t.hasText("Hemos añadido un nuevo"));
  EXPECT_TRUE(a.fields().empty());
  ASSERT_FALSE(a.t.requests("datos_to_app_zelvohiste.php").empty());
  EXPECT_NE(a.t.requests("datos_to_app_zelvohiste.php").back().find("user=otra"), std::string::npos);
  a.t.advance(10000);
  EXPECT_TRUE(a.t.requests(kRegisterPath).empty());
  EXPECT_FALSE(a.t.trt.console.contains("pw-otra"));
  EXPECT_FALSE(a.t.trt.console.contains("pw-ana"));
}

TEST_F(WithHome, TheSameAccountLeavesTheTableAndRegistersANewDevice) {
  linkByAddress("#ZV8,ana,pw-device,Garaje,n,");
  EXPECT_EQ(a.rows(), std::vector<std::string>{"ana||1|Casa"});
  EXPECT_EQ(a.t.trt.creds.get(credentialKey(kHomesTable, "ana")), "pw-ana");  // the stored row stays as it was
  EXPECT_EQ(a.t.g().ventana, "principal");
  a.t.http().reply(kRegisterPath, "#");
  a.t.advance(2000);
  ASSERT_EQ(a.t.requests(kRegisterPath).size(), 1u);
  EXPECT_EQ(a.t.requests(kRegisterPath)[0],
            "https://service.test/zelvo/php/insertar_desde_app_hash.php?&user=ana&newpass=pw-device&idzelvo=ZV8"
            "&zona=Garaje&tipo=ZELVO");
  EXPECT_TRUE(a.t.hasText("Dispositivo Registrado"));
}

TEST_F(WithHome, NoReplyRebuildsTheEntryViewWithItsNotice) {
  a.t.http().fail(kConfig);
  a.deviceInitialised();
  a.fill({"127", "0", "0", "23"});
  a.submit();
  EXPECT_TRUE(a.t.hasText("Datos no recibidos "));
  EXPECT_TRUE(a.t.hasText("Primera Conexion"));
  EXPECT_TRUE(a.fields().empty());
  EXPECT_EQ(a.rows(), std::vector<std::string>{"ana||1|Casa"});
}

// A failure that lands after the user left the waiting view is still told, on
// whatever is on view, which is not rebuilt under the user.
TEST_F(WithHome, AFailureAfterTheUserLeftIsToldWhereverTheUserIs) {
  struct Case {
    const char* name;
    std::function<void()> leave;
    const char* stays;  // a text of the view left on screen
  };
  const Case cases[] = {
      {"another screen",
       [&] {
         ASSERT_TRUE(a.t.tapText("Viviendas"));
         a.t.advance(300);
       },
       "Gestion de Viviendas "},
      {"the address form again, after Atras",
       [&] {
         ASSERT_TRUE(a.t.tapText("Atras"));
         a.t.advance(300);
         a.deviceInitialised();
       },
       "Introducimos la direccion IP actual "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    a.t.http().on(kConfig, rt::ScriptedHttp::Reply{.body = "", .transportError = true, .delayMs = 5000});
    a.deviceInitialised();
    a.fill({"127", "0", "0", "23"});
    a.submit();
    a.t.advance(500);
    c.leave();
    const auto ventana = a.t.g().ventana;
    a.t.advance(6000);
    EXPECT_TRUE(a.t.hasText("Datos no recibidos "));
    EXPECT_TRUE(a.t.hasText(" o a la Red Que genera Zelvo "));
    EXPECT_EQ(a.t.g().ventana, ventana);
    a.t.tapText("Pulse para cerrar");
    a.t.advance(300);
    EXPECT_TRUE(a.t.hasText(c.stays));
    EXPECT_EQ(a.rows(), std::vector<std::string>{"ana||1|Casa"});
    ASSERT_TRUE(a.t.tapText("Enlazar"));
    a.t.advance(300);
  }
}

}  // namespace
}  // namespace zelvo::test
