// What the admin interface reads back of what the app sent (message states
// and answers, the last publish-state record, the home network given to a
// device in set-up mode), the network list it sets, and the "%" and short
// thermostat replies it can inject.
#include "SimFixture.h"
#include "text/PercentCodec.h"

TEST_F(SimTest, MessageStatesAndAnswersReadBack) {
  const std::string first = thermostats()[0][0], second = thermostats()[1][0];
  const std::string q = "?&user=demo&newpass=demo&idzelvo=" + first;
  const std::string demo = splitFields(service("/zelvo/mensajes/mensajespendientes_hash.php/" + q)).at(3);
  const std::string added = admin("/admin/message?id=" + second + "&title=Filtro&text=Cambiar").substr(1);
  auto states = [&](const std::string& id) { return admin("/admin/messages?id=" + id); };
  EXPECT_EQ(states(first), "#" + demo + "," + first + ",0,,") << "pending";
  EXPECT_EQ(service("/zelvo/mensajes/mensaje_mostrado.php/" + q + "&id=" + demo), "#");
  EXPECT_EQ(states(first), "#" + demo + "," + first + ",1,,") << "shown, not answered";
  EXPECT_EQ(service("/zelvo/mensajes/respuestamensaje.php/" + q + "&id=" + demo + "&respuesta=NO"), "#");
  EXPECT_EQ(states(first), "#" + demo + "," + first + ",1,NO,");
  // Answered without being marked shown: the read-back tells the two apart.
  EXPECT_EQ(service("/zelvo/mensajes/respuestamensaje.php/?&user=demo&newpass=demo&idzelvo=" + second + "&id=" + added +
                    "&respuesta=SI"),
            "#");
  EXPECT_EQ(states(second), "#" + added + "," + second + ",0,SI,");
  EXPECT_EQ(states(""), "#" + demo + "," + first + ",1,NO," + added + "," + second + ",0,SI,");
  // An answer for the wrong device's message is refused and changes nothing.
  EXPECT_EQ(service("/zelvo/mensajes/respuestamensaje.php/" + q + "&id=" + added + "&respuesta=NO"), "&");
  EXPECT_EQ(states(second), "#" + added + "," + second + ",0,SI,");
}

TEST_F(SimTest, LastPublishStateRecordReadsBackAsSent) {
  const std::string id = thermostats()[0][0], blindsId = blinds()[0][0];
  EXPECT_EQ(admin("/admin/device/publish?id=" + id), "&") << "nothing sent yet";
  EXPECT_EQ(publish(id, "%2CSI%2C18.3"), "#");
  EXPECT_EQ(admin("/admin/device/publish?id=" + id), "#taken,,SI,18.3");
  EXPECT_EQ(publish(id, "%2C%2C%2C7"), "&");
  EXPECT_EQ(admin("/admin/device/publish?id=" + id), "#refused,,,,7") << "the device refused it";
  EXPECT_EQ(publish(blindsId, "cini"), "#");
  EXPECT_EQ(admin("/admin/device/publish?id=" + blindsId), "#taken,cini");
  EXPECT_EQ(admin("/admin/device/publish?id=" + id), "#refused,,,,7") << "per device";
}

TEST_F(SimTest, HomeNetworkSentToASetUpDeviceReadsBackToAdminOnly) {
  const std::string ap = "http://" + sim.ap();
  EXPECT_EQ(admin("/admin/device/wifi"), "#") << "nothing sent yet";
  const std::string wifiPass = "Wq7,ñ&pw";
  const auto reply =
      splitFields(sim.body(ap + "/?accion=config&user=demo&newpass=demo&zona=Z&wificasa=Mi%20Casa%2C2&newpasscasa=" +
                           PercentCodec::encode(wifiPass)));
  ASSERT_EQ(reply.size(), 5u);
  const std::string id = reply[0].substr(1);
  EXPECT_EQ(admin("/admin/device/wifi"), "#" + id + ",Mi%20Casa%2C2," + PercentCodec::encode(wifiPass) + ",");
  EXPECT_EQ(admin("/admin/device/wifi?id=" + id), admin("/admin/device/wifi"));
  EXPECT_EQ(admin("/admin/device/wifi?id=ZV000000"), "#");
  // Sent again to the configured device: the last one is kept.
  sim.body(ap + "/?accion=config&user=demo&newpass=demo&zona=Z&wificasa=Otra&newpasscasa=");
  EXPECT_EQ(admin("/admin/device/wifi?id=" + id), "#" + id + ",Otra,,");
  const std::string log = readFile(sim.dir() + "/requests.log");
  EXPECT_EQ(log.find(PercentCodec::encode(wifiPass)), std::string::npos);
  EXPECT_NE(log.find("newpasscasa=***"), std::string::npos);
}

TEST_F(SimTest, NetworkListOfASetUpDeviceIsSet) {
  const std::string ap = "http://" + sim.ap();
  struct Case {
    std::string names;  // admin query
    std::string reply;  // what the device then lists
  } cases[] = {
      {"", "#"},
      {"&name=Caf%C3%A9%20%C3%B1", "#Café ñ,"},
      {"&name=Uno%2CDos&name=Tres", "#Uno,Dos,Tres,"},  // a comma in a name splits it on the wire
  };
  for (const Case& c : cases) {
    EXPECT_EQ(admin("/admin/device/networks?x=1" + c.names), "#") << c.names;
    EXPECT_EQ(sim.body(ap + "/?accion=redes"), c.reply) << c.names;
  }
  EXPECT_EQ(admin("/admin/device/networks?id=ZV000000&name=X"), "&") << "no such device in set-up mode";
}

TEST_F(SimTest, PercentAndShortThermostatRepliesAreInjected) {
  const std::string path = "/zelvo/php/datos_to_app_zelvohiste.php";
  const std::string full = service(path + "?&user=demo&newpass=demo");
  ASSERT_EQ(admin("/admin/fault?path=" + path + "&kind=noextra&count=1"), "#");
  const std::string cut = service(path + "?&user=demo&newpass=demo");
  EXPECT_EQ(cut.back(), ',') << "ends at its last comma";
  EXPECT_EQ(cut.size(), full.size() - 1);
  ASSERT_EQ(admin("/admin/fault?path=/zelvo/php/datos_to_app_medidor.php&kind=pct"), "#");
  EXPECT_EQ(service("/zelvo/php/datos_to_app_medidor.php?&user=demo&newpass=demo"), "%");
  EXPECT_EQ(service(path + "?&user=demo&newpass=demo").back(), full.back()) << "count 1 acted once";
}
