#include <gtest/gtest.h>

#include "core/Notices.h"
#include "service/AccessPoint.h"
#include "service/Registration.h"
#include "support/TestApp.h"

namespace zelvo::test {
namespace {

constexpr const char* kRegisterPath = "/zelvo/php/insertar_desde_app_hash.php";

struct AccessPointTest : ::testing::Test {
  // A general answer for calls to the service. Replies scripted later for a narrower part of the
  // URL take over from it.
  AccessPointTest() { t.http().reply("/zelvo/", "&"); }
  AccessPoint& ap() { return *t.app->accessPoint; }
  Registration& registration() { return *t.app->registration; }
  Datos& d() { return t.datos(); }

  // Sends the configuration with the reply given; returns what was reported.
  std::optional<ConfigOutcome> configure(const std::string& reply) {
    // Matches on the action and not on the address, so the helper works for whatever ip a test has
    // set.
    t.http().reply("accion=config", reply);
    // Stays empty if the callback is not run, which lets a test tell a missing report from a
    // report of NoData.
    std::optional<ConfigOutcome> got;
    // The callback writes to a local variable by reference, so the reply has to be worked off by
    // settle() before this function returns.
    ap().iniciarzelvoipwifi([&](const ConfigOutcome& o) { got = o; });
    t.settle();
    return got;
  }

  TestApp t;
};

TEST_F(AccessPointTest, ExactRequestsOfTheThreeCalls) {
  EXPECT_EQ(ap().networksRequest().url(), "http://127.0.0.1:9/?accion=redes");
  ProposedAccount account{"ana maria", "p&ss=ñ"};
  // The boolean says whether the account is a proposed one, which affects the log text: with false
  // the user name can be read there, with true it is masked like the passwords.
  Request config = ap().configRequest("192.168.0.23", account, false, "Salón", "Mi Casa", "w/f i");
  EXPECT_EQ(config.url(),
            "http://192.168.0.23:9/?accion=config&user=ana%20maria&newpass=p%26ss%3D%C3%B1&zona=Sal%C3%B3n"
            "&wificasa=Mi%20Casa&newpasscasa=w%2Ff%20i");
  // Both passwords are masked, the account's and the home network's; the network name stays
  // readable.
  EXPECT_EQ(config.loggable(),
            "http://192.168.0.23:9/?accion=config&user=ana%20maria&newpass=***&zona=Sal%C3%B3n"
            "&wificasa=Mi%20Casa&newpasscasa=***");
  // A proposed user name stays out of the log too.
  EXPECT_EQ(ap().configRequest("127.0.0.1:9", account, true, "Casa", "", "").loggable(),
            "http://127.0.0.1:9/?accion=config&user=***&newpass=***&zona=Casa&wificasa=&newpasscasa=***");
  // The description holds four values. The type at the end of the URL, ZELVO, is added by
  // request() itself.
  RegistrationDesc r{"ana", "p&ss", "ZV12", "Salón"};
  EXPECT_EQ(Registration::request(t.app->settings, r).url(),
            "https://service.test/zelvo/php/insertar_desde_app_hash.php?&user=ana&newpass=p%26ss&idzelvo=ZV12"
            "&zona=Sal%C3%B3n&tipo=ZELVO");
  EXPECT_EQ(Registration::request(t.app->settings, r).loggable(),
            "https://service.test/zelvo/php/insertar_desde_app_hash.php?&user=ana&newpass=***&idzelvo=ZV12"
            "&zona=Sal%C3%B3n&tipo=ZELVO");
}

TEST_F(AccessPointTest, TheNetworkListGoesToTheSetUpAddressWhateverIpHolds) {
  // An address other than the set-up one, to show that the list request does not use it.
  d().ip = "10.0.0.7";
  t.http().reply("accion=redes", "#Casa,Vecino,");
  t.g().redes_wifi = {"a", "b", "c"};
  int lists = 0;
  ap().solicitar_recibir_wifis([&] { ++lists; });
  t.settle();
  EXPECT_EQ(t.requests("accion=redes"), std::vector<std::string>{"http://127.0.0.1:9/?accion=redes"});
  // Not emptied first: positions 1 and 2 are written, 3 stays.
  EXPECT_EQ(t.g().redes_wifi, (std::vector<std::string>{"Casa", "Vecino", "c"}));
  EXPECT_EQ(lists, 1);
  // None of these is a list: "Casa," has a name but lacks the leading "#". The callback stays
  // silent for them and for the failed call after the loop, so the count remains at 1.
  for (const char* reply : {"&", "", "Casa,"}) {
    t.http().reply("accion=redes", reply);
    ap().solicitar_recibir_wifis([&] { ++lists; });
    t.settle();
  }
  t.http().fail("accion=redes");
  ap().solicitar_recibir_wifis([&] { ++lists; });
  t.settle();
  EXPECT_EQ(lists, 1);
}

// Starts with no account, zone or home network stored. The request then carries a made-up account,
// the zone "Casa" and empty network fields, and the account in the device's reply is what ends up
// in Datos, not the proposal.
TEST_F(AccessPointTest, WithoutAHomeAProposedAccountAndTheDefaults) {
  d().ip = "127.0.0.1:9";
  auto out = configure("#ZV1,qwertyuiop,asdfghjkla,Casa,n,");
  ASSERT_EQ(t.requests("accion=config").size(), 1u);
  const std::string sent = t.requests("accion=config")[0];
  ASSERT_TRUE(out);
  EXPECT_TRUE(out->firstTime);
  const ProposedAccount& p = out->sentAccount;
  // The account cannot be known beforehand, so it is taken from the outcome. It is put into the
  // URL as it is, which matches only if its characters need no encoding.
  EXPECT_EQ(sent, "http://127.0.0.1:9/?accion=config&user=" + p.user + "&newpass=" + p.password +
                      "&zona=Casa&wificasa=&newpasscasa=");
  EXPECT_EQ(d().zona, "Casa");
  EXPECT_EQ(d().wificasa, "");
  EXPECT_EQ(d().newpasscasa, "");
  EXPECT_EQ(out->what, ConfigOutcome::What::Accepted);
  EXPECT_EQ(d().user, "qwertyuiop");
  EXPECT_EQ(d().pass, "asdfghjkla");
  EXPECT_EQ(d().idzelvo, "ZV1");
  // Neither half of the proposal reaches the console or the status line.
  for (const std::string& line : t.trt.console.lines) {
    EXPECT_EQ(line.find(p.user), std::string::npos) << line;
    EXPECT_EQ(line.find(p.password), std::string::npos) << line;
  }
  // The second and third fields, user and password, are covered by dots; the device id, zone and
  // state letter stay.
  EXPECT_EQ(out->statusLine, "Datos Recibidos:#ZV1,••••••,••••••,Casa,n, parte #");
}

// The fifth field decides about the zone: "i" takes over the zone from the reply, while "n" and
// "x" keep the stored one. The first case has no comma at its end and its "i" is still recognised.
TEST_F(AccessPointTest, WithAHomeItsAccountAndTheZoneOfAnInitialisedDevice) {
  struct Case {
    const char* reply;
    ConfigOutcome::What what;
    const char* zona;  // after the reply
  };
  const Case cases[] = {
      {"#ZV2,otra,pw2,Cocina,i", ConfigOutcome::What::Accepted, "Cocina"},
      {"#ZV2,otra,pw2,Cocina,n,", ConfigOutcome::What::Accepted, "Salon"},
      {"#ZV2,otra,pw2,Cocina,x,", ConfigOutcome::What::Accepted, "Salon"},
      // A rejected user field stores nothing, but the zone of an "i" stays.
      {"#ZV2,{a,pw2,Cocina,i,", ConfigOutcome::What::Rejected, "Cocina"},
      {"#ZV2,,pw2,Cocina,n,", ConfigOutcome::What::Rejected, "Salon"},
      {"&", ConfigOutcome::What::NoData, "Salon"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    // An accepted reply replaces the account and may replace the zone, so every case sets its full
    // starting state again.
    d().user = "ana";
    d().pass = "secreto-ana";
    d().idzelvo.reset();
    d().zona = "Salon";
    d().wificasa = "MiRed";
    d().newpasscasa = "clave-red";
    d().ip = "192.168.1.50";
    t.http().clearRequests();
    auto out = configure(c.reply);
    ASSERT_TRUE(out);
    EXPECT_FALSE(out->firstTime);
    EXPECT_EQ(t.requests("accion=config"),
              std::vector<std::string>{"http://192.168.1.50:9/?accion=config&user=ana&newpass=secreto-ana"
                                       "&zona=Salon&wificasa=MiRed&newpasscasa=clave-red"});
    EXPECT_EQ(out->what, c.what);
    EXPECT_EQ(d().zona, c.zona);
    const bool accepted = c.what == ConfigOutcome::What::Accepted;
    EXPECT_EQ(d().user, accepted ? "otra" : "ana");
    // The device id was cleared above, so having one afterwards proves that the reply was
    // accepted; a rejected or empty reply leaves it unset.
    EXPECT_EQ(d().idzelvo.has_value(), accepted);
  }
  EXPECT_FALSE(t.trt.console.contains("secreto-ana"));
  EXPECT_FALSE(t.trt.console.contains("clave-red"));
}

// A failed connection still runs the callback, with the same outcome as a reply of "&", so a
// caller waiting for the report is not left hanging.
TEST_F(AccessPointTest, NoReplyIsReportedAsNoData) {
  d().ip = "127.0.0.1:9";
  t.http().fail("accion=config");
  std::optional<ConfigOutcome> got;
  ap().iniciarzelvoipwifi([&](const ConfigOutcome& o) { got = o; });
  t.settle();
  ASSERT_TRUE(got);
  EXPECT_EQ(got->what, ConfigOutcome::What::NoData);
  EXPECT_FALSE(d().user);
}

TEST_F(AccessPointTest, AHomeWithoutItsPasswordIsNotGivenToTheDevice) {
  d().ip = "127.0.0.1:9";
  d().user = "ana";
  d().pass.reset();
  auto got = configure("#i,ana,pw,ZV1,Casa,");
  ASSERT_TRUE(got);
  EXPECT_EQ(got->what, ConfigOutcome::What::NoData);
  EXPECT_EQ(t.requests("accion=config"), std::vector<std::string>{});
}

TEST_F(AccessPointTest, RegistrationRetriesEvery2sThroughFailuresUntilItsSuccess) {
  t.start();
  t.http().clearRequests();
  // The last argument limits how often a rule applies. The attempts therefore meet two failures,
  // then "&", then "garbage", none of which ends the registration.
  t.http().fail(kRegisterPath, 2);
  t.http().reply(kRegisterPath, "&", 1);
  t.http().reply(kRegisterPath, "garbage", 1);
  int done = 0;
  registration().registerDevice({"ana", "pw-ana", "ZV1", "Salon"}, [&] { ++done; });
  // Stops 10 ms short of the first tick; the next 20 ms carry the clock over it to 2010.
  t.advance(1990);
  EXPECT_TRUE(t.requests(kRegisterPath).empty());  // not at once
  t.advance(20);
  EXPECT_EQ(t.requests(kRegisterPath).size(), 1u);
  EXPECT_TRUE(t.hasText("Esperando conexion de Red"));
  EXPECT_TRUE(t.hasText("Desconectando de Zelvo"));
  // A change of screen leaves it running.
  t.app->ctx.nav.closeAll();
  t.app->ctx.nav.open("usuarios");
  t.advance(6000);
  // The clock is now at 8010 ms, so the ticks at 2, 4, 6 and 8 seconds have each sent one request.
  EXPECT_EQ(t.requests(kRegisterPath).size(), 4u);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(registration().attemptsInFlight(), 1u);
  t.http().reply(kRegisterPath, "#");
  t.advance(2000);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(registration().attemptsInFlight(), 0u);
  t.advance(10000);
  // The fifth request, at 10 seconds, met the "#". Ten more seconds would hold five ticks, and the
  // count shows that none of them sent anything.
  EXPECT_EQ(t.requests(kRegisterPath).size(), 5u);  // stopped
  EXPECT_EQ(done, 1);
  for (const std::string& r : t.requests(kRegisterPath))
    EXPECT_EQ(r, Registration::request(t.app->settings, {"ana", "pw-ana", "ZV1", "Salon"}).url());
  EXPECT_FALSE(t.trt.console.contains("pw-ana"));
}

// A tick that finds the attempt of its own registration still open sends no new one, so fifteen
// ticks leave a single request.
TEST_F(AccessPointTest, ARegistrationAgainstAServiceThatHangsHoldsOneAttemptOpen) {
  t.start();
  t.http().clearRequests();
  t.http().hang(kRegisterPath);
  int done = 0;
  registration().registerDevice({"ana", "pw-ana", "ZV1", "Salon"}, [&] { ++done; });
  t.advance(30000);  // fifteen ticks
  EXPECT_EQ(t.requests(kRegisterPath).size(), 1u);
  EXPECT_EQ(registration().attemptsInFlight(), 1u);
  EXPECT_EQ(done, 0);
  // Two registrations are two kinds: each has its attempt open.
  registration().registerDevice({"beto", "pw-beto", "ZV2", "Cocina"}, [&] { ++done; });
  t.advance(30000);
  // One request for each registration: the open attempt of ZV1 does not hold back ZV2, and neither
  // repeats its own.
  EXPECT_EQ(t.requests(kRegisterPath).size(), 2u);
}

// The second registration begins one second after the first, so its tick falls at 3 seconds and
// succeeds. The first keeps its own rhythm: by 7.1 seconds it has tried at 2, 4 and 6, which makes
// the three requests counted at the end, and the other's success does not stop it.
TEST_F(AccessPointTest, EachRegistrationHasItsOwnTimer) {
  t.start();
  t.http().clearRequests();
  t.http().fail(kRegisterPath);
  t.http().reply("idzelvo=ZV2", "#");
  int first = 0, second = 0;
  registration().registerDevice({"ana", "pw", "ZV1", "Salon"}, [&] { ++first; });
  t.advance(1000);
  registration().registerDevice({"ana", "pw", "ZV2", "Cocina"}, [&] { ++second; });
  t.advance(2100);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(registration().attemptsInFlight(), 1u);
  t.advance(4000);
  EXPECT_EQ(t.requests("idzelvo=ZV1").size(), 3u);
  EXPECT_EQ(t.requests("idzelvo=ZV2").size(), 1u);
}

TEST_F(AccessPointTest, ALateSecondSuccessIsNotActedOnTwice) {
  t.start();
  // Each attempt answers "#" only after 5 s: three attempts are open at once.
  t.http().on(kRegisterPath, rt::ScriptedHttp::Reply{.body = "#", .delayMs = 5000});
  int done = 0;
  registration().registerDevice({"ana", "pw", "ZV1", "Salon"}, [&] { ++done; });
  // The first attempt leaves at 2 seconds and is answered at 7. The five seconds that remain give
  // a second call of the callback time to show up.
  t.advance(12000);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(registration().attemptsInFlight(), 0u);
}

}  // namespace
}  // namespace zelvo::test
