/*
 * Plays the user of the link-device screen against scripted replies on a simulated clock: tests
 * tap a text, type into fields, move time forward and read what is drawn, requested or stored. Two
 * paths leave the entry view for a config request. The first connection passes the Wi-Fi step, a
 * polled network list and a form for password and zone; an initialised device passes four address
 * fields. Requests for the list and checks on it run on separate timers of 3500 and 4500 ms, which
 * give the times in the network tests. A reply must be scripted before the tap or wait that asks
 * for it.
 */
#include <gtest/gtest.h>

#include "core/Notices.h"
#include "screens/provisioning/LinkDeviceFixture.h"
#include "shell/BottomBar.h"

namespace zelvo::test {
namespace {

TEST(LinkDeviceEntry, NoHomeOpensTheEntryViewWithItsThreeBlocks) {
  LinkApp a;
  EXPECT_EQ(a.t.g().ventana, "addzelvo");
  for (const char* text :
       {"Enlazar Dispositivos", "Indique el Estado de su dispositivo", "Primera Conexion", "Dispositivos sin",
        "primera vez y enlazarlo al Telefono", "Dispositivo Inicializado", "o dispositivos al Zelvo",
        "Añadir Nueva Vivienda", "mediante usario y contraseña", "de diferentes viviendas", "Principal"})
    EXPECT_TRUE(a.t.hasText(text)) << text;
  // Input fields belong to the two forms, so the entry view must not have created one yet.
  EXPECT_TRUE(a.fields().empty());
}

TEST(LinkDeviceEntry, ATouchAnywhereOnABlockSelectsIt) {
  // The picture and the small print count like the heading.
  for (const char* where : {"Nos permite inicializar el Zelvo por ", "Conexion a Internet"}) {
    // A tap leaves the entry view, so each text needs an app of its own.
    LinkApp a;
    auto v = a.t.findText(where);
    ASSERT_TRUE(v) << where;
    a.t.tap(v->x + v->w / 2, v->y + v->h / 2);
    // The heading of a block that is no longer drawn shows that the tap opened something,
    // whichever text was hit.
    EXPECT_FALSE(a.t.hasText("Dispositivo Inicializado")) << where;
  }
  LinkApp a;
  // y comes to 676. No text is looked up here, so this passes only if the picture's area takes the
  // tap as well.
  a.t.tap(600, 222 + 262 + 22 + 170);  // the picture of the second block
  EXPECT_TRUE(a.t.hasText("Introducimos la direccion IP actual "));
}

TEST(LinkDeviceEntry, TheAddHomeBlockLeadsToTheHomesAddSection) {
  LinkApp a;
  // Starting from the other section shows that the tap itself sets "anadir", and that the value
  // was not simply there already.
  a.d().seleccion_vivienda = "eliminar";
  ASSERT_TRUE(a.t.tapText("Nos permite añadir nuevas viviendas"));
  EXPECT_EQ(a.t.g().ventana, "usuarios");
  EXPECT_EQ(a.d().seleccion_vivienda, "anadir");
  EXPECT_TRUE(a.t.hasText(" Añadir Nueva Vivienda "));
  EXPECT_FALSE(a.t.hasText("Primera Conexion"));
}

// The platform step of the first connection, on the fake Wi-Fi manager.
TEST(LinkDeviceWifi, ThePlatformStep) {
  // An unset `on` is a manager that reports no state; the app must then try to connect without
  // switching Wi-Fi on.
  struct Case {
    const char* model;
    std::optional<bool> on;
    const char* current;
    std::vector<std::string> connects;
    int switchOns;
    const char* shown;  // a line shown, or nullptr
  };
  // The current network is reported in quotes, so the second row passes only if "ZELVO" with
  // quotes counts as already joined. With Wi-Fi off the app switches it on once and still asks to
  // connect. An iPhone gets instructions and no connect call.
  const Case cases[] = {
      {"Android", true, "\"CasaWifi\"", {"ZELVO"}, 0, nullptr},
      {"Android", true, "\"ZELVO\"", {}, 0, nullptr},
      {"Android", false, "", {"ZELVO"}, 1, " Por favor active la Red Wifi en su telefono ,  "},
      {"Android", std::nullopt, "", {"ZELVO"}, 0, nullptr},
      {"iPhone", true, "\"CasaWifi\"", {}, 0, " debemos conectar a la red wifi ZELVO y posteriormente "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model) + " " + c.current);
    LinkApp a(phone(c.model));
    // Set after the constructor has started the app and before the tap, so the first connection is
    // what meets this state.
    a.t.trt.wifi.on = c.on;
    a.t.trt.wifi.current = c.current;
    a.firstConnection();
    EXPECT_EQ(a.t.trt.wifi.connects, c.connects);
    EXPECT_EQ(a.t.trt.wifi.switchOns, c.switchOns);
    EXPECT_EQ(a.t.trt.wifi.permissions, std::vector<std::string>{"android.permission.ACCESS_WIFI_STATE"});
    if (c.shown) {
      EXPECT_TRUE(a.t.hasText(c.shown));
    }
    // The console line is judged only where Wi-Fi is on: Android must log it, an iPhone must not.
    if (c.on == true) {
      EXPECT_EQ(a.t.trt.console.contains("Wifi encendida"), std::string(c.model) == "Android");
    }
    // Loading the module scanned once on phones with a manager other than iPhone.
    EXPECT_EQ(a.t.trt.wifi.scans, std::string(c.model) == "Android" ? 1 : 0);
  }
}

TEST(LinkDeviceChecks, SixCountedChecksThenTheGiveUpAt27s) {
  LinkApp a;  // no Wi-Fi manager: the instructions
  // Failing replies keep the list empty, so the checks run to their end.
  a.t.http().fail(kNetworks);
  a.firstConnection();
  EXPECT_TRUE(a.t.hasText("Para Iniciar y enlazar el dispositivo por primera vez,  "));
  EXPECT_FALSE(a.t.hasText("Programar"));  // the bar is gone
  // Checks at 0, 4.5, 9, 13.5, 18 and 22.5 s, counted 1 to 6.
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(a.screen().searchingNetworks(), k) << "after " << (k - 1) * 4500 << " ms";
    // The last step is 100 ms short: 5 * 4500 + 4400 = 26900 ms, the moment before the give-up,
    // when the searching line must still be drawn.
    a.t.advance(k < 6 ? 4500 : 4400);
  }
  EXPECT_FALSE(a.t.hasText(" No es posible la conexion con el Dispositivo"));
  EXPECT_TRUE(a.t.hasText(" Intentando Contactar con el Dispositivo...."));
  a.t.advance(100);  // 27 s
  EXPECT_TRUE(a.t.hasText(" No es posible la conexion con el Dispositivo"));
  EXPECT_TRUE(a.t.hasText(" o no hay redes Wifi disponibles"));
  EXPECT_TRUE(a.t.hasText(" introducir los datos de la red wifi de casa. "));
  EXPECT_FALSE(a.t.hasText(" Intentando Contactar con el Dispositivo...."));
  // Requests at 0 and then every 3500 ms up to the give-up; none after it.
  EXPECT_EQ(a.t.requests(kNetworks).size(), 1u + 27000 / 3500);
  // A list arriving after the give-up is not drawn.
  a.t.http().reply(kNetworks, "#Tarde,");
  // Asked for directly, since the timers have stopped. This one request raises the expected total
  // from 8 to 9, and the 20 s after it must add none.
  a.t.app->accessPoint->solicitar_recibir_wifis({});
  a.t.advance(20000);
  EXPECT_FALSE(a.t.hasText("Tarde"));
  EXPECT_EQ(a.t.requests(kNetworks).size(), 2u + 27000 / 3500);
  // Back, and the flow again: a new series of requests and checks.
  a.t.tap(670, 50);
  EXPECT_TRUE(a.t.hasText("Primera Conexion"));
  // The late list has to be emptied on the way back, or the next flow would find "Tarde" at its
  // first check.
  EXPECT_TRUE(a.t.g().redes_wifi.empty());
  a.t.advance(300);
  a.t.http().reply(kNetworks, "#Nueva,");
  a.firstConnection();
  // The count restarts at 1: the check at 0 s runs before the reply is in, and the one at 4.5 s
  // draws the list.
  EXPECT_EQ(a.screen().searchingNetworks(), 1);
  a.t.advance(4500);
  EXPECT_TRUE(a.t.hasText("Nueva"));
  EXPECT_FALSE(a.t.hasText("Tarde"));
}

// The device lists its own set-up network too; it can never be the home network.
TEST(LinkDeviceChecks, TheDevicesOwnNetworkIsLeftOutOfTheList) {
  LinkApp a;
  a.t.http().reply(kNetworks, "#ZELVO,MiCasa,ZELVO,Vecino,");
  a.firstConnection();
  // Both entries of the device's own network go, and the others keep their order.
  EXPECT_EQ(a.t.g().redes_wifi, (std::vector<std::string>{"MiCasa", "Vecino"}));
  a.t.advance(4500);  // the next check draws it
  ASSERT_TRUE(a.screen().listShown());
  // Whole texts are compared, so a longer line that merely mentions the network would not count.
  for (const auto& t : a.t.texts()) EXPECT_NE(t.text, "ZELVO");
  auto one = a.t.findText("MiCasa"), two = a.t.findText("Vecino");
  ASSERT_TRUE(one && two);
  EXPECT_EQ(one->y, two->y) << "one row: no gap where it was";

  // A device that sees no other network: nothing to choose, the checks go on.
  LinkApp alone;
  // Filtering leaves nothing, which has to count as no list at all: the check at 4.5 s raises the
  // count to 2 instead of drawing an empty choice.
  alone.t.http().reply(kNetworks, "#ZELVO,");
  alone.firstConnection();
  EXPECT_TRUE(alone.t.g().redes_wifi.empty());
  EXPECT_FALSE(alone.screen().listShown());
  alone.t.advance(4500);
  EXPECT_EQ(alone.screen().searchingNetworks(), 2);
}

TEST(LinkDeviceChecks, ADeviceThatNeverAnswersHoldsOneListRequestOpen) {
  LinkApp a;
  a.t.http().hang(kNetworks);
  a.firstConnection();
  a.t.advance(27000);  // the request timer's whole life, up to the give-up
  EXPECT_TRUE(a.t.hasText(" No es posible la conexion con el Dispositivo"));
  // Failed requests would give 8 in the same time. Here the first stays open, and the timer must
  // not send another beside it.
  EXPECT_EQ(a.t.requests(kNetworks).size(), 1u);
}

TEST(LinkDeviceChecks, AListArrivingBetweenChecksIsDrawnAtTheNextOne) {
  LinkApp a;
  // The first request is answered 5 s later, between the checks at 4.5 and 9 s.
  a.t.http().fail(kNetworks);
  a.t.http().on(kNetworks, rt::ScriptedHttp::Reply{.body = "#MiCasa,MiCasa_5G,Vecino,", .delayMs = 5000}, 1);
  a.firstConnection();
  // The list came in at 5 s, after the check at 4.5 s, so it is held in redes_wifi but not drawn.
  a.t.advance(5500);
  EXPECT_EQ(a.t.g().redes_wifi, (std::vector<std::string>{"MiCasa", "MiCasa_5G", "Vecino"}));
  EXPECT_FALSE(a.screen().listShown());
  EXPECT_FALSE(a.t.hasText("MiCasa_5G"));
  // Taken at 5.5 s, before the list is drawn. The comparison at the end thus covers the tick due
  // at 7 s too: the arrival of the list ends the requests, not its drawing.
  const size_t requests = a.t.requests(kNetworks).size();
  a.t.advance(3500);  // 9 s
  EXPECT_TRUE(a.screen().listShown());
  // The check at 9 s is the third, yet the count stays at 2, because a check that finds a list
  // draws it and is not counted.
  EXPECT_EQ(a.screen().searchingNetworks(), 2);
  EXPECT_TRUE(a.t.hasText(" Selecciona una de la redes wifis encontradas"));
  // Two columns, rows 39 points apart.
  auto one = a.t.findText("MiCasa"), two = a.t.findText("MiCasa_5G"), three = a.t.findText("Vecino");
  ASSERT_TRUE(one && two && three);
  EXPECT_EQ(one->y, two->y);
  EXPECT_LT(one->x, two->x);
  EXPECT_EQ(three->x, one->x);
  EXPECT_FLOAT_EQ(three->y - one->y, 39);
  EXPECT_FALSE(a.t.hasText(" Intentando Contactar con el Dispositivo...."));
  // Every timer stopped: no request, no check, no animation.
  a.t.advance(30000);
  EXPECT_EQ(a.t.requests(kNetworks).size(), requests);
  EXPECT_EQ(a.screen().searchingNetworks(), 2);
  EXPECT_FALSE(a.t.hasText(" No es posible la conexion con el Dispositivo"));
}

TEST(LinkDeviceForm, SendsTheNameAndPasswordOf25BytesWholeAndCutsTheZoneTo12) {
  LinkApp a;
  const std::string red = std::string(23, 'r') + "ñ";  // 25 bytes
  a.formFor(red);
  EXPECT_TRUE(a.t.hasText(" La red wifi seleccionada es:  " + red));
  const std::string pass = std::string(23, 'p') + "ñ";  // 25 bytes
  a.fill({pass, "Habitación 12"});
  // A request left open holds the waiting view, so its text and the removed fields can be looked
  // at.
  a.t.http().hang(kConfig);
  a.submit();
  EXPECT_EQ(a.d().wificasa, red);
  EXPECT_EQ(a.d().newpasscasa, pass);
  // The cut counts bytes: "Habitaci" is 8, "ó" 2, "n" and the space 1 each, which makes 12 and
  // drops the digits.
  EXPECT_EQ(a.d().zona, "Habitación ");
  EXPECT_EQ(a.d().ip, "127.0.0.1:9");
  auto sent = a.t.requests(kConfig);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(queryValue(sent[0], "wificasa"), std::string(23, 'r') + "%C3%B1");
  EXPECT_EQ(queryValue(sent[0], "newpasscasa"), std::string(23, 'p') + "%C3%B1");
  EXPECT_EQ(queryValue(sent[0], "zona"), "Habitaci%C3%B3n%20");
  EXPECT_TRUE(a.t.hasText("Esperando Datos...."));
  EXPECT_TRUE(a.fields().empty());
  // The plain letters are searched without the "ñ", so the password would be found both as typed
  // and percent-encoded.
  EXPECT_FALSE(a.t.trt.console.contains(std::string(23, 'p')));
}

// The device holds 25 bytes of each: cut, the name or password could never
// join the network, so neither is sent, and the notice says which.
TEST(LinkDeviceForm, ANameOrPasswordLongerThanTheDeviceTakesIsNotSent) {
  struct Case {
    std::string red, pass;
    const char* title;
    const char* line;
  };
  // 24 letters and "ñ" are 25 characters but 26 bytes, so a limit counted in characters would let
  // them through. When both values are too long, the notice names the network.
  const Case cases[] = {
      {"MiCasa", std::string(24, 'p') + "ñ", "Contraseña Demasiado Larga", "de hasta 25 bytes (las letras"},
      {std::string(24, 'r') + "ñ", "clave", "Nombre de Red Demasiado Largo", "red wifi de hasta 25 bytes (las"},
      {std::string(26, 'r'), std::string(30, 'p'), "Nombre de Red Demasiado Largo", "nombre de su red wifi."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    LinkApp a;
    a.formFor(c.red);
    a.fill({c.pass, "Salon"});
    a.submit();
    EXPECT_TRUE(a.t.requests(kConfig).empty());
    EXPECT_TRUE(a.t.hasText(c.title));
    EXPECT_TRUE(a.t.hasText(c.line));
    // A refused submit must not leave the name in the shared data either.
    EXPECT_FALSE(a.d().wificasa);
    // The form stays as typed.
    EXPECT_EQ(a.fieldTexts(), (std::vector<std::string>{c.pass, "Salon"}));
  }
}

TEST(LinkDeviceForm, AnEmptyFieldGivesDatosIncompletosOverTheFormAsItWas) {
  for (auto texts : {std::vector<std::string>{"", "Salon"}, std::vector<std::string>{"clave", ""}}) {
    LinkApp a;
    a.formFor("MiCasa");
    a.fill(texts);
    a.submit();
    EXPECT_TRUE(a.t.hasText("Datos Incompletos"));
    EXPECT_TRUE(a.t.hasText(" Por favor rellene todos los "));
    EXPECT_TRUE(a.t.requests(kConfig).empty());
    a.t.tapText("Pulse para cerrar");
    a.t.advance(300);
    // The chosen network and what was typed are still there: filling in the
    // rest sends it.
    EXPECT_FALSE(a.t.hasText("Primera Conexion"));
    EXPECT_TRUE(a.t.hasText(" La red wifi seleccionada es:  MiCasa"));
    EXPECT_EQ(a.fieldTexts(), texts);
    // fill() writes every field and insists on one text for each, so the one already typed is
    // given again.
    a.fill({"clave", "Salon"});
    a.t.http().hang(kConfig);
    a.submit();
    auto sent = a.t.requests(kConfig);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(queryValue(sent[0], "wificasa"), "MiCasa");
    EXPECT_EQ(queryValue(sent[0], "zona"), "Salon");
  }
}

TEST(LinkDeviceForm, AFailedAttemptLeavesThePasswordForTheNext) {
  LinkApp a;
  a.formFor("MiCasa");
  a.fill({"clave-de-casa", "Salon"});
  // This reply carries no account, so the attempt fails: no user is set, no row is written, and
  // the entry view comes back under the notice.
  a.t.http().reply(kConfig, "error");
  a.submit();
  EXPECT_TRUE(a.t.hasText("Datos no recibidos "));
  EXPECT_TRUE(a.t.hasText(" o a la Red Que genera Zelvo "));
  EXPECT_TRUE(a.t.hasText("Primera Conexion"));
  EXPECT_FALSE(a.d().user);
  EXPECT_TRUE(a.rows().empty());
  a.t.tapText("Pulse para cerrar");
  a.t.advance(300);
  a.formFor("MiCasa");
  // Nothing was typed this time: the password is filled in from the failed attempt, while the zone
  // starts blank.
  EXPECT_EQ(a.fieldTexts(), (std::vector<std::string>{"clave-de-casa", ""}));
  // The secure field never echoes it.
  for (auto& c : a.t.trt.loop().frame())
    if (c.kind == rt::DrawKind::Text) {
      EXPECT_EQ(c.text.find("clave-de-casa"), std::string::npos) << c.text;
    }
}

TEST(LinkDeviceForm, ARejectedUserFieldKeepsTheWaitingState) {
  LinkApp a;
  a.formFor("MiCasa");
  a.fill({"clave", "Salon"});
  // The user name begins with a brace and is refused. The status line still shows the reply, with
  // user and password masked.
  a.t.http().reply(kConfig, "#ZV1,{bad,pw,Salon,n,");
  a.submit();
  EXPECT_TRUE(a.t.hasText("Esperando Datos...."));
  EXPECT_TRUE(a.t.hasText("Datos Recibidos:#ZV1,••••••,••••••,Salon,n, parte #"));
  EXPECT_FALSE(a.t.hasText("Datos no recibidos "));
  EXPECT_TRUE(a.rows().empty());
  EXPECT_FALSE(a.d().user);
  // A stored account would be registered 2 s after the reply, so 3 s is long enough to see that no
  // registration follows.
  a.t.advance(3000);
  EXPECT_TRUE(a.t.hasText(" Intentando Contactar con el Dispositivo...."));
  EXPECT_TRUE(a.t.requests(kRegisterPath).empty());
}

TEST(LinkDeviceTearDown, RemovesEveryFieldAndCancelsEveryTimer) {
  LinkApp a;
  a.t.http().fail(kNetworks);
  a.firstConnection();
  a.t.advance(1000);
  a.t.app->funcionesbotonesinferiores->limpiarprevia();
  const size_t sent = a.t.requests(kNetworks).size();
  // Longer than the 27 s of the whole search, so a timer left running would send a request or draw
  // the give-up by now.
  a.t.advance(30000);
  EXPECT_EQ(a.t.requests(kNetworks).size(), sent);
  EXPECT_FALSE(a.t.hasText(" Intentando Contactar con el Dispositivo...."));
  EXPECT_FALSE(a.t.hasText(" No es posible la conexion con el Dispositivo"));

  LinkApp b;
  b.formFor("MiCasa");
  ASSERT_EQ(b.fields().size(), 2u);
  b.screen().borrarescenaprincipal();
  b.screen().borrarescenaprincipal();  // harmless twice
  EXPECT_TRUE(b.fields().empty());
  EXPECT_TRUE(b.t.g().redes_wifi.empty());
  // The tear-down also resets this flag in the shared data, not just what is drawn.
  EXPECT_EQ(b.d().aviso_mostrado, "NO");

  LinkApp c;
  c.deviceInitialised();
  ASSERT_EQ(c.fields().size(), 4u);
  c.t.app->funcionesbotonesinferiores->limpiarprevia();
  EXPECT_TRUE(c.fields().empty());
}

TEST(LinkDeviceAddress, FieldsPrefilledAndAnEmptyOneRefused) {
  LinkApp a;
  a.deviceInitialised();
  for (const char* text : {"Para enlazar un Zelvo ya iniciado y funcionando", "Seran 4 bloques de (max) 3 numeros ",
                           "Introducimos la direccion IP actual ", "Atras", "Principal"})
    EXPECT_TRUE(a.t.hasText(text)) << text;
  // The first three numbers are offered and the last is left blank, so submitting at once is the
  // case of an empty field.
  EXPECT_EQ(a.fieldTexts(), (std::vector<std::string>{"192", "168", "0", ""}));
  for (uint64_t id : a.fields()) EXPECT_EQ(a.t.trt.fields.desc(id)->kind, rt::FieldKind::Numeric);
  a.submit();
  EXPECT_TRUE(a.t.hasText("IP No valida"));
  EXPECT_TRUE(a.t.hasText("durante 3 segundos"));
  EXPECT_TRUE(a.t.requests(kConfig).empty());
  EXPECT_EQ(a.fields().size(), 4u);  // the form stays
  // More than three digits go as typed.
  a.t.tapText("Pulse para cerrar");
  a.fill({"1921", "168", "0", "77"});
  a.t.http().hang(kConfig);
  a.submit();
  ASSERT_EQ(a.t.requests(kConfig).size(), 1u);
  // rfind with position 0 tries only the start of the string, so this is a test for a prefix.
  EXPECT_EQ(a.t.requests(kConfig)[0].rfind("http://1921.168.0.77:9/?accion=config&user=", 0), 0u);
  // "Atras": a fresh entry view.
  a.t.advance(300);
  ASSERT_TRUE(a.t.tapText("Atras"));
  EXPECT_TRUE(a.t.hasText("Primera Conexion"));
  EXPECT_TRUE(a.fields().empty());
}

}  // namespace
}  // namespace zelvo::test
