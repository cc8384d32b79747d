// The home's push topics: which ids a status list names, and what loading a home
// does to the subscriptions with "notify_enc" on or off.
#include <gtest/gtest.h>

#include "screens/device/DeviceScreenFixture.h"
#include "service/PushTopics.h"
#include "shell/StartSequence.h"
#include "store/Store.h"

namespace zelvo::test {
namespace {

TEST(PushTopicsIds, TheIdsOfAStatusList) {
  ThermostatRow t2;
  t2.id = "T2";
  ShortRow withoutId;
  withoutId.id = "";
  struct Case {
    const char* what;
    DeviceKind kind;
    std::string reply;
    std::vector<std::string> ids;
  } cases[] = {
      {"thermostats", DeviceKind::Thermostat, thermostatsReply({ThermostatRow(), t2}), {"T1", "T2"}},
      {"thermostats without their mark", DeviceKind::Thermostat, thermostatsReply({ThermostatRow()}).substr(1), {}},
      {"no thermostat", DeviceKind::Thermostat, "&", {}},
      {"a refused account", DeviceKind::Thermostat, "%", {}},
      {"blinds from the first character", DeviceKind::Blinds, shortRowsReply({ShortRow(), withoutId}), {"P1"}},
      {"no blinds", DeviceKind::Blinds, "&", {}},
      {"a record cut short", DeviceKind::Meter, shortRowsReply({ShortRow()}).substr(0, 20), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PushTopics::idsOfReply(c.kind, c.reply), c.ids);
  }
}

struct PushTopicsTest : ::testing::Test {
  // Casa: two thermostats and a blinds controller; Piso: one thermostat.
  PushTopicsTest() {
    t.http().hang("");
    ThermostatRow c2;
    c2.id = "C2";
    ThermostatRow c1;
    c1.id = "C1";
    ShortRow cp;
    cp.id = "CP";
    ThermostatRow p1;
    p1.id = "P1";
    t.http().reply("datos_to_app_zelvohiste.php?&user=casa&", thermostatsReply({c1, c2}));
    t.http().reply("datos_to_app_persi.php?&user=casa&", shortRowsReply({cp}));
    t.http().reply("datos_to_app_medidor.php?&user=casa&", "&");
    t.http().reply("datos_to_app_zelvohiste.php?&user=piso&", thermostatsReply({p1}));
    t.http().reply("datos_to_app_persi.php?&user=piso&", "&");
    t.http().reply("datos_to_app_medidor.php?&user=piso&", "&");
    EXPECT_TRUE(t.app->store->insertHome("casa", "clave1", "1", "Casa"));
    EXPECT_TRUE(t.app->store->insertHome("piso", "clave2", "0", "Piso"));
  }
  // As the homes screen does on a choice: the home made current, then the start sequence.
  void pickHome(const std::string& user) {
    t.app->store->cambio_usuario_seleccionado(user);
    t.app->funcionesmain->escenaprincipal();
    t.settle();
  }
  const std::set<std::string>& topics() const { return t.trt.push.topics; }
  std::set<std::string> set(std::initializer_list<const char*> ids) const { return {ids.begin(), ids.end()}; }
  size_t lists() const { return t.requests("datos_to_app_persi.php").size(); }

  TestApp t;
};

TEST_F(PushTopicsTest, LoadingAHomeWithSiFollowsThatHomeOnly) {
  t.trt.prefs.set("app", "notify_enc", "SI");
  t.start();
  EXPECT_EQ(topics(), set({"C1", "C2", "CP"})) << "the start loads the current home";

  pickHome("piso");
  EXPECT_EQ(topics(), set({"P1"}));
  EXPECT_EQ(std::set<std::string>(t.trt.push.unsubscribed.begin(), t.trt.push.unsubscribed.end()),
            set({"C1", "C2", "CP"}));

  // The start sequence again on the same home (the bar's "Principal") asks nothing.
  const size_t asked = lists();
  t.app->funcionesmain->escenaprincipal();
  t.settle();
  EXPECT_EQ(lists(), asked);

  pickHome("casa");
  EXPECT_EQ(topics(), set({"C1", "C2", "CP"}));
}

TEST_F(PushTopicsTest, LoadingAHomeWithNoSubscribesNothing) {
  t.trt.prefs.set("app", "notify_enc", "NO");
  t.start();
  pickHome("piso");
  EXPECT_TRUE(t.trt.push.subscribed.empty());
  EXPECT_EQ(lists(), 0u) << "no list is asked for while notifications are off";
}

TEST_F(PushTopicsTest, TurningOffUnsubscribesWhatAnEarlierRunLeftForTheHome) {
  // A run before this one subscribed Casa; this one starts with "NO" stored.
  t.trt.push.topics = set({"C1", "C2", "CP"});
  t.trt.prefs.set("app", "notify_enc", "NO");
  t.start();
  t.datos().activar_notificacion = "NO";
  t.app->pushTopics->apply();
  t.settle();
  EXPECT_TRUE(topics().empty());
}

TEST_F(PushTopicsTest, AFailedListChangesNothing) {
  t.http().fail("datos_to_app_persi.php");
  t.trt.prefs.set("app", "notify_enc", "SI");
  t.start();
  EXPECT_EQ(topics(), set({"C1", "C2"}));
}

}  // namespace
}  // namespace zelvo::test
