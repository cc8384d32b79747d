// Device discovery against zelvo-sim: the account's device types, and removing a
// device from the account.
#include <algorithm>

#include <gtest/gtest.h>

#include "integration/SimAppTest.h"
#include "service/Discovery.h"
#include "service/Status.h"

namespace zelvo::test {
namespace {

// Runs the app's discovery calls against the simulator and checks both sides of the result: the
// counts, lists and notices the app ends up with, and the devices the account still holds. A
// removal is followed by a blinds status poll, which shows that the deleted device is gone from
// later replies too.
struct DiscoveryAgainstSim : SimAppTest {
  Discovery& discovery() { return *t().app->discovery; }
};

TEST_F(DiscoveryAgainstSim, DeviceTypesOfTheAccount) {
  const std::string emptyUser = "sin dispositivos";
  ASSERT_EQ(sim().admin("/admin/account", {{"user", emptyUser}, {"password", kSimPassword}}), "#");
  const std::vector<std::string> demo = {"ZELVO", "PERSI", "CONSU"};
  struct Case {
    std::string what, user, pass;
    int count;
  } cases[] = {
      {"the demo home", kSimUser, kSimPassword, 3},
      {"a refused account changes nothing", kSimUser, kWrongPassword, 3},
      // Codes beyond the new count keep what they held.
      {"an account without devices", emptyUser, kSimPassword, 0},
  };
  // The cases share one app and depend on their order: the first stores 3, the refused login must
  // keep that 3, and the empty account then brings the count to 0 while the three codes stay in
  // the list.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    d().user = c.user;
    d().pass = c.pass;
    discovery().comprobar_tipo_de_dispositivos();
    t().settle();
    EXPECT_EQ(d().tipos_de_dispositivo_diferente, c.count);
    EXPECT_EQ(g().tipo_dispositivo, demo);
    // A refusal is still an answer from the service, so it must not be reported as a lost
    // connection.
    EXPECT_FALSE(t().hasText("Sin Conexion a Internet"));
  }
}

TEST_F(DiscoveryAgainstSim, RemovedDeviceLeavesTheAccountAndTheNextStatusReply) {
  const std::string kept = idOf("PERSI", 1), removed = idOf("PERSI", 2);
  ASSERT_FALSE(removed.empty());
  discovery().borrar_zelvo_de_db(removed);
  t().settle();
  EXPECT_TRUE(t().hasText("Zelvo Eliminado")) << t().allText();
  EXPECT_TRUE(t().hasText(" Hemos eliminado el Zelvo  "));

  const std::vector<std::string> left = deviceIds();
  EXPECT_EQ(std::count(left.begin(), left.end(), removed), 0);
  EXPECT_EQ(std::count(left.begin(), left.end(), kept), 1);

  g().ventana = "persi";
  t().app->status->datosestado_persi();
  t().settle();
  EXPECT_EQ(g().zonas, 1);
  EXPECT_EQ(g().altura_centro, 310 - 45);
  EXPECT_EQ(g().idzelvo_notificacion, std::vector<std::string>{kept});
  // The raw fields of the reply must not mention the removed id either, not just the list built
  // from them.
  EXPECT_EQ(std::count(g().result.begin(), g().result.end(), removed), 0);
}

TEST_F(DiscoveryAgainstSim, RemovingAnUnknownDeviceFails) {
  // The whole list is compared afterwards, so a failed removal may neither drop nor reorder a
  // device.
  const std::vector<std::string> before = deviceIds();
  discovery().borrar_zelvo_de_db("ZV-NO-EXISTE");
  t().settle();
  EXPECT_TRUE(t().hasText("Zelvo NO Eliminado")) << t().allText();
  EXPECT_TRUE(t().hasText("de tu lista. Intentalo de nuevo"));
  EXPECT_EQ(deviceIds(), before);
}

}  // namespace
}  // namespace zelvo::test
