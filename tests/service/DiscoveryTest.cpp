/*
 * Checks two account calls: asking which device types a user has, and removing a device. Replies
 * to the first go through parseDeviceTypes into a count and a list of codes that outlive the call,
 * so a reply that cannot be read has to leave both as they were. A missing user or password leads
 * to the link screen before a request is made. Removal always ends in a notice, whose text tells
 * success, refusal and transport failure apart.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "service/DeviceTypes.h"
#include "service/ServiceFixture.h"

namespace zelvo::test {
namespace {

const std::string kTypes = "https://service.test/zelvo/php/tipos_de_dispositivos_de_usuario.php/?&user=ana&newpass=pw";

struct DiscoveryTest : ServiceTest {
  Discovery& discovery() { return *t.app->discovery; }
};

// The cases share one app and have to run in this order, as each starts from the codes the last
// one left. Codes are written over the list from its beginning and the rest stays: "#CONSU,"
// replaces only the first entry, giving CONSU, PERSI, CONSU. The count therefore says how many
// entries belong to the latest reply.
TEST_F(DiscoveryTest, RepliesGiveTheCountAndTheCodes) {
  using V = std::vector<std::string>;
  struct Case {
    std::string reply;
    int count;
    V codes;
  } cases[] = {
      {"#ZELVO,PERSI,CONSU,", 3, {"ZELVO", "PERSI", "CONSU"}},
      {"#ZELVO,", 1, {"ZELVO", "PERSI", "CONSU"}},
      {"#ZELVO,PERSI", 1, {"ZELVO", "PERSI", "CONSU"}},
      {"#", 0, {"ZELVO", "PERSI", "CONSU"}},
      {"#CONSU,", 1, {"CONSU", "PERSI", "CONSU"}},
      // Anything but "#" leaves the last count and codes.
      {"&", 1, {"CONSU", "PERSI", "CONSU"}},
      {"ZELVO,PERSI,", 1, {"CONSU", "PERSI", "CONSU"}},
      {"", 1, {"CONSU", "PERSI", "CONSU"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.reply);
    // Without this, sent() would also hold the requests of the earlier cases.
    t.http().clearRequests();
    t.http().reply("tipos_de_dispositivos_de_usuario.php", c.reply, 1);
    discovery().comprobar_tipo_de_dispositivos();
    settle();
    EXPECT_EQ(sent(), V{kTypes});
    EXPECT_EQ(d().tipos_de_dispositivo_diferente, c.count);
    EXPECT_EQ(g().tipo_dispositivo, c.codes);
  }
  // A refusal or an unreadable reply is passed over in silence; only a transport error brings up
  // the notice.
  EXPECT_FALSE(t.hasText("Sin Conexion a Internet"));
  EXPECT_TRUE(screens.empty());
}

TEST_F(DiscoveryTest, TransportErrorShowsNoConnectionAndKeepsTheCount) {
  d().tipos_de_dispositivo_diferente = 2;
  t.http().fail("tipos_de_dispositivos_de_usuario.php");
  discovery().comprobar_tipo_de_dispositivos();
  settle();
  EXPECT_TRUE(t.hasText("Sin Conexion a Internet"));
  EXPECT_EQ(d().tipos_de_dispositivo_diferente, 2);
}

// One missing half of the account is enough to stop the request, as the first two cases show.
TEST_F(DiscoveryTest, WithoutAnAccountOpensTheLinkDeviceScreenAndAsksNothing) {
  struct Case {
    Text user, pass;
  } cases[] = {{Text(), "pw"}, {"ana", Text()}, {Text(), Text()}};
  for (auto& c : cases) {
    screens.clear();
    d().user = c.user;
    d().pass = c.pass;
    discovery().comprobar_tipo_de_dispositivos();
    settle();
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(screens, std::vector<std::string>{"addzelvo.escenaprincipal"});
  }
  EXPECT_NE(t.console().find("no hay vivienda"), std::string::npos);
  // A line is printed only when its level is above this minimum, so 3 silences the level-3
  // message.
  g().nivel_min_impresion_consola = 3;  // a level-3 line
  t.trt.console.lines.clear();
  discovery().comprobar_tipo_de_dispositivos();
  EXPECT_EQ(t.console(), "");
}

TEST_F(DiscoveryTest, RemovingADeviceTellsHowItWent) {
  struct Case {
    std::string reply;
    bool fail;
    std::string title, line;
  } cases[] = {
      {"#", false, "Zelvo Eliminado", " Hemos eliminado el Zelvo  "},
      {"&", false, "Zelvo NO Eliminado", "de tu lista. Intentalo de nuevo"},
      {"", true, "Zelvo NO Eliminado", " a la hora de eliminar el zelvo "},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.title);
    // The refusal and the failure share a title, so a notice left open could satisfy the next
    // case.
    t.app->notices->dismiss();
    t.http().clearRequests();
    if (c.fail) {
      t.http().fail("borrar_zelvo_de_db.php", 1);
    } else {
      t.http().reply("borrar_zelvo_de_db.php", c.reply, 1);
    }
    // The identifier needs encoding in a query: the space becomes %20, the slash %2F, and the two
    // bytes of ñ become %C3%B1.
    discovery().borrar_zelvo_de_db("Z 9/ñ");
    settle();
    EXPECT_EQ(sent(), std::vector<std::string>{"https://service.test/zelvo/borrar_zelvo_de_db.php/"
                                               "?&user=ana&newpass=pw&idzelvo=Z%209%2F%C3%B1"});
    EXPECT_TRUE(t.hasText(c.title));
    EXPECT_TRUE(t.hasText(c.line));
    EXPECT_TRUE(t.hasText("Pulse para cerrar"));
  }
}

// A piece counts once its comma has come, even if empty, so "#,," gives two empty codes. An empty
// list and no list differ for the caller: the first sets the count to 0, the second leaves it
// alone.
TEST(DeviceTypes, PiecesAfterTheMarker) {
  using V = std::vector<std::string>;
  EXPECT_EQ(parseDeviceTypes("#ZELVO,PERSI"), V{"ZELVO"});
  EXPECT_EQ(parseDeviceTypes("#"), V{});
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(parseDeviceTypes("#,,"), (V{"", ""}));
  EXPECT_FALSE(parseDeviceTypes(""));
  EXPECT_FALSE(parseDeviceTypes("%ZELVO,"));
}

}  // namespace
}  // namespace zelvo::test
