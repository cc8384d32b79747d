// The set-up access point and registration, injected faults, restarts, and
// where passwords may (not) end up.
#include <filesystem>
#include <future>

#include <signal.h>

#include "SimFixture.h"

// Goes through the steps in the order an app does: list the networks, configure the device,
// register it, read its status. The refused registrations come before the one that succeeds, since
// that one makes the account known to the service.
TEST_F(SimTest, SetUpAccessPointThenRegistrationAddsTheDevice) {
  const std::string ap = "http://" + sim.ap();
  EXPECT_EQ(sim.body(ap + "/?accion=redes"), "#MiCasa,MiCasa_5G,Vecino_2B,ZELVO,");
  // An unknown accion is answered with status 400 and a body that none of the markers "#", "&" and
  // "%" opens, unlike a refusal, which is "&".
  EXPECT_TRUE(malformed(sim.get(ap + "/?accion=otra")));
  // A proposed account the service does not know yet.
  const std::string config =
      ap +
      "/?accion=config&user=qwertyuiop&newpass=asdfghjkl%2B&zona=Cocina%20Sur&wificasa=MiCasa&newpasscasa=wifi%26pw";
  const auto first = splitFields(sim.body(config));
  ASSERT_EQ(first.size(), 5u);
  // The first field is "#" and the device's id, so the id starts at index 1.
  const std::string id = first[0].substr(1);
  // The id is left out of the comparison because the simulator assigns it. The other fields come
  // back decoded: asdfghjkl%2B was sent and "asdfghjkl+" is expected. The closing "n" marks a
  // device configured just now, against "i" for one that already was.
  EXPECT_EQ(Record(first.begin() + 1, first.end()), (Record{"qwertyuiop", "asdfghjkl+", "Cocina Sur", "n"}));
  // Asked again, it is already initialised and keeps what it holds.
  const auto again =
      splitFields(sim.body(ap + "/?accion=config&user=otro&newpass=x&zona=Otra&wificasa=MiCasa&newpasscasa=p"));
  EXPECT_EQ(again, (Record{"#" + id, "qwertyuiop", "asdfghjkl+", "Cocina Sur", "i"}));

  // Ends at "newpass=" so that each request below can append its own password, encoded, followed
  // by the remaining parameters.
  const std::string reg = "/zelvo/php/insertar_desde_app_hash.php?&user=qwertyuiop&newpass=";
  // The account is not yet known to the service here, and the password differs from the
  // "asdfghjkl+" the device was given.
  EXPECT_EQ(service(reg + "wrong&idzelvo=" + id + "&zona=Cocina%20Sur&tipo=ZELVO"), "&");
  EXPECT_EQ(
      service("/zelvo/php/insertar_desde_app_hash.php?&user=demo&newpass=demo&idzelvo=" + id + "&zona=X&tipo=ZELVO"),
      "&")
      << "the device holds another account";
  EXPECT_EQ(service(reg + "asdfghjkl%2B&idzelvo=ZV123456&zona=X&tipo=ZELVO"), "&") << "unknown device";
  EXPECT_EQ(service(reg + "asdfghjkl%2B&idzelvo=" + id + "&zona=Cocina%20Sur&tipo=ZELVO"), "#");
  EXPECT_EQ(service(reg + "asdfghjkl%2B&idzelvo=" + id + "&zona=Cocina%20Sur&tipo=ZELVO"), "#") << "again, harmless";
  // The login is accepted now, though no other request created the account: the registration did.
  EXPECT_EQ(service("/zelvo/php/comprobar_user_desde_app_hash.php?&user=qwertyuiop&newpass=asdfghjkl%2B"), "#");
  const auto recs = thermostats("user=qwertyuiop&newpass=asdfghjkl%2B");
  // One record, not two: the repeated registration did not list the device twice.
  ASSERT_EQ(recs.size(), 1u);
  EXPECT_EQ(recs[0][0], id);
  EXPECT_EQ(recs[0][1], "Cocina Sur");
}

// A device configured with an account the service knows reports under it at
// once: it is in the account's device types and status before any registration.
TEST_F(SimTest, AConfiguredDeviceJoinsAKnownAccount) {
  const std::string opened = admin("/admin/device/setup?type=ZELVO");
  // rfind with position 0 matches only at the start, so this is a prefix test.
  ASSERT_EQ(opened.rfind("#127.0.0.1:", 0), 0u) << opened;
  const std::string ap = "http://" + opened.substr(1, opened.find(',') - 1);
  const std::string id = opened.substr(opened.find(',') + 1);
  // Taken before the device is configured, so that the checks below do not depend on how many
  // thermostats the seed holds.
  const std::size_t before = thermostats().size();
  const auto reply =
      splitFields(sim.body(ap + "/?accion=config&user=demo&newpass=demo&zona=Taller&wificasa=MiCasa&newpasscasa=w"));
  EXPECT_EQ(reply, (Record{"#" + id, "demo", "demo", "Taller", "n"}));
  const auto recs = thermostats();
  ASSERT_EQ(recs.size(), before + 1);
  // The newly joined device is expected last in the list.
  EXPECT_EQ(recs.back()[0], id);
  EXPECT_EQ(recs.back()[1], "Taller");
  EXPECT_NE(service("/zelvo/php/tipos_de_dispositivos_de_usuario.php/?&user=demo&newpass=demo").find("ZELVO,"),
            std::string::npos);
  // The registration then finds it known, and configuring again changes nothing.
  EXPECT_EQ(service("/zelvo/php/insertar_desde_app_hash.php?&user=demo&newpass=demo&idzelvo=" + id +
                    "&zona=Taller&tipo=ZELVO"),
            "#");
  EXPECT_EQ(splitFields(sim.body(ap + "/?accion=config&user=x&newpass=y&zona=Z&wificasa=&newpasscasa="))[4], "i");
  EXPECT_EQ(thermostats().size(), before + 1);
  // A wrong password for a known account joins nothing.
  const std::string other = admin("/admin/device/setup?type=ZELVO");
  const std::string ap2 = "http://" + other.substr(1, other.find(',') - 1);
  // The reply is not checked here; what counts is that demo's list stays as it was.
  sim.body(ap2 + "/?accion=config&user=demo&newpass=mala&zona=Z&wificasa=&newpasscasa=");
  EXPECT_EQ(thermostats().size(), before + 1);
}

// A configured device is heard only once it is on its home network: by time,
// or, for apps on a virtual clock, at its account's N-th status request.
class JoiningSimTest : public SimTest {
 protected:
  // Replaces the base fixture's arguments as a whole, so the seed and the publish delay have to be
  // given again.
  std::vector<std::string> startArgs() const override {
    return {"--seed", "demo", "--publish-delay-ms", "0", "--join-after-polls", "3"};
  }
  // Configures the start-up device with the account; its id.
  std::string configure(const std::string& user, const std::string& pass, const std::string& zona) const {
    // The values go into the query as they are, so a caller must pass them already percent-encoded
    // if they hold reserved characters.
    const auto reply = splitFields(sim.body("http://" + sim.ap() + "/?accion=config&user=" + user + "&newpass=" + pass +
                                            "&zona=" + zona + "&wificasa=MiCasa&newpasscasa=w"));
    // An empty reply gives an empty id, which the callers check for before they go on.
    return reply.empty() ? "" : reply[0].substr(1);
  }
};

// Each call of thermostats(login) is itself a status request, so adding or removing one after the
// registration shifts the count. Were the five early requests counted, the device would already
// show at the first request after it.
TEST_F(JoiningSimTest, ANewAccountHearsItsDeviceAtTheNthStatusRequestAfterItsRegistration) {
  const std::string login = "user=qwertyuiop&newpass=asdfghjkl";
  const std::string id = configure("qwertyuiop", "asdfghjkl", "Desvan");
  ASSERT_FALSE(id.empty());
  // Before the registration the account is unknown: its requests do not count.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(thermostats(login).empty());
  EXPECT_EQ(service("/zelvo/php/insertar_desde_app_hash.php?&" + login + "&idzelvo=" + id + "&zona=Desvan&tipo=ZELVO"),
            "#");
  // A request for the device types is not a status request: it does not count towards the three,
  // and it lists no type until the device is heard.
  EXPECT_EQ(service("/zelvo/php/tipos_de_dispositivos_de_usuario.php/?&" + login), "#");
  EXPECT_TRUE(thermostats(login).empty());
  EXPECT_TRUE(thermostats(login).empty());
  const auto recs = thermostats(login);
  ASSERT_EQ(recs.size(), 1u) << "the third status request hears it";
  EXPECT_EQ(recs[0][0], id);
  EXPECT_EQ(recs[0][1], "Desvan");
  EXPECT_EQ(service("/zelvo/php/tipos_de_dispositivos_de_usuario.php/?&" + login), "#ZELVO,");
}

TEST_F(JoiningSimTest, AKnownAccountHearsItsDeviceOnceItIsOnTheHomeNetwork) {
  // This status request comes before the configuration and does not count. The two checks after it
  // are the first and second, and the call for recs is the third.
  const std::size_t before = thermostats().size();
  const std::string id = configure("demo", "demo", "Taller");
  ASSERT_FALSE(id.empty());
  EXPECT_EQ(thermostats().size(), before);
  EXPECT_EQ(thermostats().size(), before);
  const auto recs = thermostats();
  ASSERT_EQ(recs.size(), before + 1);
  EXPECT_EQ(recs.back()[0], id);
}

class SlowJoiningSimTest : public SimTest {
 protected:
  std::vector<std::string> startArgs() const override {
    // 600000 ms is ten minutes, so the device cannot join while the test runs.
    return {"--seed", "demo", "--publish-delay-ms", "0", "--join-delay-ms", "600000"};
  }
};

TEST_F(SlowJoiningSimTest, ARegisteredDeviceNotYetOnItsHomeNetworkIsNotListed) {
  const auto reply = splitFields(
      sim.body("http://" + sim.ap() + "/?accion=config&user=nuevo&newpass=clave&zona=Z&wificasa=W&newpasscasa=w"));
  ASSERT_EQ(reply.size(), 5u);
  const std::string id = reply[0].substr(1);
  const std::string login = "user=nuevo&newpass=clave";
  EXPECT_EQ(service("/zelvo/php/insertar_desde_app_hash.php?&" + login + "&idzelvo=" + id + "&zona=Z&tipo=ZELVO"), "#");
  // thermostats() also gives an empty list for a refused login, as the one-character reply "&"
  // holds no record. This check shows that the empty list below means no device rather than no
  // account.
  EXPECT_EQ(service("/zelvo/php/comprobar_user_desde_app_hash.php?&" + login), "#") << "the account exists";
  EXPECT_TRUE(thermostats(login).empty());
  EXPECT_EQ(service("/zelvo/php/tipos_de_dispositivos_de_usuario.php/?&" + login), "#");
}

TEST_F(SimTest, AdminSetUpOpensAnotherAccessPointOfTheType) {
  const std::string opened = admin("/admin/device/setup?type=PERSI");
  ASSERT_EQ(opened.rfind("#127.0.0.1:", 0), 0u) << opened;
  // The id ends the reply without a comma; one is added so that it is split off as a field like
  // the address before it.
  const auto parts = splitFields(opened.substr(1) + ",");
  ASSERT_EQ(parts.size(), 2u);
  const auto reply = splitFields(
      sim.body("http://" + parts[0] + "/?accion=config&user=demo&newpass=demo&zona=Terraza&wificasa=W&newpasscasa=p"));
  ASSERT_EQ(reply.size(), 5u);
  EXPECT_EQ(reply[0], "#" + parts[1]);
  EXPECT_EQ(service("/zelvo/php/insertar_desde_app_hash.php?&user=demo&newpass=demo&idzelvo=" + parts[1] +
                    "&zona=Terraza&tipo=ZELVO"),
            "#");
  const auto b = blinds();
  // Two seeded blinds and this one. The registration above said tipo=ZELVO, yet the device is
  // listed with the blinds.
  ASSERT_EQ(b.size(), 3u) << "registered as what it is, whatever tipo says";
  EXPECT_EQ(b[2][1], "Terraza");
  EXPECT_EQ(admin("/admin/device/setup?type=NADA"), "&");
}

// The stored password is "a+b ñ". Sent with %2B it matches; sent with %20 in that place it is "a b
// ñ" and is refused, so the plus was not turned into a space on the way in.
TEST_F(SimTest, PlusAndPercentTwoBInPasswords) {
  EXPECT_EQ(admin("/admin/account?user=mas&password=a%2Bb%20%C3%B1"), "#");
  EXPECT_EQ(service("/zelvo/php/comprobar_user_desde_app_hash.php?&user=mas&newpass=a%2Bb%20%C3%B1"), "#");
  EXPECT_EQ(service("/zelvo/php/comprobar_user_desde_app_hash.php?&user=mas&newpass=a%20b%20%C3%B1"), "&");
}

// Form decoding would read a raw "+" as a space and the login would fail; with --lenient it stays
// a plus and matches the stored "a+b ñ".
TEST_F(LenientSimTest, RawPlusIsAPlus) {
  EXPECT_EQ(admin("/admin/account?user=mas&password=a%2Bb%20%C3%B1"), "#");
  EXPECT_EQ(service("/zelvo/php/comprobar_user_desde_app_hash.php?&user=mas&newpass=a+b%20%C3%B1"), "#");
}

// A fault set without a count stays until another is set for the same path or all are cleared. The
// steps rely on this: drop takes over from garbage, delay from drop, and hang from delay, with no
// clearing in between.
TEST_F(SimTest, FaultsActPerPathAndClear) {
  const std::string path = "/zelvo/php/tipos_de_dispositivos_de_usuario.php/";
  const std::string url = sim.service() + path + "?&user=demo&newpass=demo";
  const std::string types = "#ZELVO,PERSI,CONSU,";
  auto fault = [&](const std::string& desc) { return admin("/admin/fault?path=" + path + "&" + desc); };

  ASSERT_EQ(fault("kind=amp&count=1"), "#");
  EXPECT_EQ(sim.body(url), "&");
  EXPECT_EQ(sim.body(url), types) << "count 1 acts once";

  ASSERT_EQ(fault("kind=garbage"), "#");
  const std::string garbage = sim.body(url);
  EXPECT_FALSE(garbage.empty());
  // A reply opened by one of the three markers could pass for a real answer, so the garbage must
  // start with something else.
  EXPECT_TRUE(garbage[0] != '#' && garbage[0] != '&' && garbage[0] != '%') << garbage;
  EXPECT_EQ(sim.body(url), garbage) << "no count: every request";
  EXPECT_EQ(service("/zelvo/php/datos_to_app_medidor.php?&user=demo&newpass=demo").substr(0, 2), "CS")
      << "other paths unaffected";

  ASSERT_EQ(fault("kind=drop"), "#");
  const auto dropped = sim.get(url);
  // The transfer itself fails, so there is a curl error and no body, rather than an error reply.
  EXPECT_NE(dropped.curlCode, 0);
  EXPECT_TRUE(dropped.body.empty());

  ASSERT_EQ(fault("kind=delay&ms=400"), "#");
  const auto delayed = sim.get(url);
  EXPECT_EQ(delayed.body, types);
  // The time is in seconds: 400 ms were asked for, and 10 ms less is still accepted.
  EXPECT_GE(delayed.seconds, 0.39);

  ASSERT_EQ(fault("kind=hang"), "#");
  // launch::async starts the request on a thread of its own at once; a deferred one would not be
  // sent until get(). Its time-out of 1500 ms must outlast the pause and the request made
  // meanwhile.
  auto hanging = std::async(std::launch::async, [&] { return sim.get(url, 1500); });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const auto meanwhile = sim.get(sim.service() + "/zelvo/php/datos_to_app_medidor.php?&user=demo&newpass=demo");
  EXPECT_EQ(meanwhile.body.substr(0, 2), "CS");
  EXPECT_NE(hanging.wait_for(std::chrono::seconds(0)), std::future_status::ready)
      << "a hang holds no other request up: served while the hanging one still waits";
  const auto hung = hanging.get();
  // 28 is curl's code for an operation that timed out.
  EXPECT_EQ(hung.curlCode, 28) << "timed out";

  ASSERT_EQ(admin("/admin/fault/clear"), "#");
  EXPECT_EQ(sim.body(url), types);
  EXPECT_EQ(admin("/admin/fault?path=" + path + "&kind=explode"), "&");
}

TEST_F(SimTest, StopEndsAHangingRequestAndExitsCleanly) {
  // The path "*" puts the fault on every service path, and the admin interface is not needed again
  // before the stop.
  ASSERT_EQ(admin("/admin/fault?path=*&kind=hang"), "#");
  auto hanging = std::async(std::launch::async, [&] {
    // The time-out of 8 s is far longer than the pause before the stop, so an end caused by the
    // stop can be told from one caused by the client.
    return sim.get(sim.service() + "/zelvo/php/comprobar_user_desde_app_hash.php?&user=demo&newpass=demo", 8000);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_EQ(sim.stop(), 0);
  const auto hung = hanging.get();
  EXPECT_NE(hung.curlCode, 0);
  EXPECT_NE(hung.curlCode, 28) << "ended by the stop, not by the client's time-out";
  // The endpoints file is there only while the simulator runs; a clean stop removes it.
  EXPECT_FALSE(std::filesystem::exists(sim.dir() + "/endpoints"));
}

// Uses SimProcess directly instead of the fixture, because three processes run one after another
// on the same directory. The first changes a target and a programme day, and the later ones must
// show both.
TEST(SimRestart, StateSurvivesAndSeedingAgainAddsNothing) {
  SimProcess first;
  // The directory has to outlast the first process; the test removes it itself at the end.
  first.keepDir();
  const std::string dir = first.dir();
  // With no publish delay the 26.5 sent below is taken at once, so it is part of the state before
  // the stop.
  ASSERT_TRUE(first.start({"--seed", "demo", "--publish-delay-ms", "0", "--join-delay-ms", "0"}));
  const std::string login = "?&user=demo&newpass=demo";
  auto status = [](const SimProcess& s) {
    return s.body(s.service() + "/zelvo/php/datos_to_app_zelvohiste.php?&user=demo&newpass=demo");
  };
  const std::string ca = readFile(first.endpoint("ca"));
  const std::string before = status(first);
  // The reply is "#" followed by the first record, whose first field is the id of 8 characters.
  const std::string id = before.substr(1, 8);
  ASSERT_EQ(first.body(first.service() + "/zelvo/php/publiestado_up.php/?user=demo&pass=demo&topic=" + id +
                       "%2Festado&men=%2CSI%2C26.5"),
            "#");
  std::string day(96, '5');
  ASSERT_EQ(first.body(first.service() + "/zelvo/anadir_dia_programacion15_a_db_hash.php/" + login + "&idzelvo=" + id +
                       "&dia=2&programacion_dia=" + day + "&modo=C"),
            "#");
  ASSERT_EQ(first.stop(), 0);

  // The run without arguments comes first, so what it shows can only come from the saved state.
  // The second run seeds over that state and must find the same devices, not twice as many.
  for (const bool seedAgain : {false, true}) {
    SimProcess again(dir);
    // Both branches name the vector type because a bare braced list cannot be an operand of the
    // conditional operator.
    ASSERT_TRUE(again.start(seedAgain ? std::vector<std::string>{"--seed", "demo"} : std::vector<std::string>{}));
    EXPECT_EQ(readFile(again.endpoint("ca")), ca) << "the certificate is reused";
    const std::string now = status(again);
    EXPECT_EQ(now.substr(1, 8), id);
    // The commas on both sides make this match a whole field, not part of a longer number.
    EXPECT_NE(now.find(",26.5,"), std::string::npos) << now;
    // 2 records of 23 fields make 46. The single character after the last comma is not counted as
    // a field.
    EXPECT_EQ(splitFields(now.substr(1)).size(), 46u) << "still two thermostats";
    const std::string prog = again.body(again.service() + "/zelvo/obtenerdatosprogramacion_hash.php/" + login +
                                        "&idzelvo=" + id + "&dia=1&modo=C");
    // The day was stored with dia=2 and is read here with dia=1: it is the third field after the
    // reply's first three characters.
    EXPECT_EQ(splitFields(prog.substr(3)).at(2), day);
    EXPECT_EQ(again.body(again.service() + "/zelvo/php/datos_to_app_persi.php" + login).size() > 0, true);
    // 2 blinds of 12 fields make 24.
    EXPECT_EQ(splitFields(again.body(again.service() + "/zelvo/php/datos_to_app_persi.php" + login)).size(), 24u);
    EXPECT_EQ(again.stop(), 0);
  }
  std::filesystem::remove_all(dir);
}

// Sends each password through the requests that carry one, then searches the files the simulator
// leaves. The three markers are plain letters and digits, which percent-encoding leaves alone, so
// one search finds both the encoded and the decoded form.
TEST(SimSecrets, NoPasswordInTheLogOrTheDatabase) {
  const std::string demoPass = "Zq9demoMarker";
  const std::string otherPass = "Mk7otherMarker";
  const std::string wifiPass = "Wf3wifiMarker";
  SimProcess sim;
  ASSERT_TRUE(sim.start({"--seed", "demo", "--demo-password", demoPass}));
  const std::string login = "?&user=demo&newpass=" + demoPass;
  EXPECT_EQ(sim.body(sim.service() + "/zelvo/php/comprobar_user_desde_app_hash.php" + login), "#");
  const std::string status = sim.body(sim.service() + "/zelvo/php/datos_to_app_zelvohiste.php" + login);
  const std::string id = status.substr(1, 8);
  // The publish request names its parameter pass, not newpass, so it checks the masking of another
  // name.
  EXPECT_EQ(sim.body(sim.service() + "/zelvo/php/publiestado_up.php/?user=demo&pass=" + demoPass + "&topic=" + id +
                     "%2Festado&men=%2CSI%2C22"),
            "#");
  EXPECT_EQ(sim.body(sim.admin() + "/admin/account?user=otra&password=" + otherPass), "#");
  EXPECT_EQ(sim.body(sim.service() + "/zelvo/php/comprobar_user_desde_app_hash.php?&user=otra&newpass=" + otherPass),
            "#");
  const auto config = splitFields(sim.body("http://" + sim.ap() + "/?accion=config&user=otra&newpass=" + otherPass +
                                           "&zona=Z&wificasa=W&newpasscasa=" + wifiPass));
  ASSERT_EQ(config.size(), 5u);
  EXPECT_EQ(sim.body(sim.service() + "/zelvo/php/insertar_desde_app_hash.php?&user=otra&newpass=" + otherPass +
                     "&idzelvo=" + config[0].substr(1) + "&zona=Z&tipo=ZELVO"),
            "#");
  // The files are read after the process has ended, so that what it writes up to its exit is
  // searched too.
  ASSERT_EQ(sim.stop(), 0);

  const std::string log = readFile(sim.dir() + "/requests.log");
  // These finds show that the requests were logged with their passwords masked; without them an
  // empty log would pass the search below.
  EXPECT_NE(log.find("newpass=***"), std::string::npos);
  // "newpass=***" contains "pass=***" as well, so "&topic" is needed to tie this to the publish
  // request.
  EXPECT_NE(log.find("pass=***&topic"), std::string::npos);
  EXPECT_NE(log.find("newpasscasa=***"), std::string::npos);
  EXPECT_NE(log.find("insertar_desde_app_hash.php"), std::string::npos);
  std::string everything = log + readFile(sim.dir() + "/sim.log") + readFile(sim.dir() + "/endpoints");
  // Matching by prefix takes in the database and any file beside it whose name only adds a suffix.
  for (const auto& e : std::filesystem::directory_iterator(sim.dir()))
    if (e.path().filename().string().rfind("zelvo-sim.db", 0) == 0) everything += readFile(e.path().string());
  for (const std::string& secret : {demoPass, otherPass, wifiPass})
    EXPECT_EQ(everything.find(secret), std::string::npos) << secret;
}
