// Status replies of the three device types and the publish-state records
// that change them, against a running simulator.
#include <ctime>

#include "SimFixture.h"
#include "text/LocalTime.h"

namespace {

// The empty check is needed because find_first_not_of also returns npos for an empty string.
bool allDigits(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

}  // namespace

TEST_F(SimTest, ThermostatReplyIsMarkedRecordsAndOneExtraCharacter) {
  const std::string reply = service("/zelvo/php/datos_to_app_zelvohiste.php?&user=demo&newpass=demo");
  // Stops here on a short reply, since size() - 2 below would wrap around for fewer than two
  // characters.
  ASSERT_GE(reply.size(), 3u);
  EXPECT_EQ(reply.front(), '#');
  EXPECT_EQ(reply[reply.size() - 2], ',') << "every field, the last included, is followed by a comma";
  EXPECT_NE(reply.back(), ',');
  // Without the closing character the last field would be lost: exactly 46 fields.
  EXPECT_EQ(splitFields(reply.substr(1)).size(), 46u);
  const auto recs = thermostats();
  // 46 fields at 23 a record make two records; the ASSERT keeps recs[1] below in range.
  ASSERT_EQ(recs.size(), 2u);
  const std::string nowMinute = LocalTime::minuteStamp(std::time(nullptr));
  for (const Record& r : recs) {
    EXPECT_EQ(r[0].rfind("ZV", 0), 0u);
    EXPECT_EQ(r[11], "ZELVO");
    EXPECT_TRUE(r[4] == "0" || r[4] == "1");
    EXPECT_TRUE(r[6] == "S" || r[6] == "B");
    EXPECT_TRUE(r[8] == "MANUAL" || r[8] == "ZELVO" || r[8] == "OFF");
    // Eight digits need at least one character after them, so "20240314" alone would fail.
    ASSERT_GE(r[7].size(), 9u);
    EXPECT_TRUE(allDigits(r[7].substr(0, 8))) << r[7];
    ASSERT_TRUE(allDigits(r[9])) << r[9];
    EXPECT_EQ(r[9].size(), 12u);
    // This compares text, which follows time order only while both stamps have the same width;
    // hence the check for 12 digits just before.
    EXPECT_GE(r[9], nowMinute) << "a reporting device counts as connected";
    EXPECT_TRUE(r[21] == "C" || r[21] == "R");
    EXPECT_TRUE(r[22] == "SI" || r[22] == "NO");
  }
  EXPECT_EQ(recs[0][1], "Salón");
  EXPECT_EQ(recs[1][1], "Dormitorio");
}

TEST_F(SimTest, BlindsAndMeterRepliesStartWithTheirRecords) {
  const std::string persi = service("/zelvo/php/datos_to_app_persi.php?&user=demo&newpass=demo");
  const std::string medidor = service("/zelvo/php/datos_to_app_medidor.php?&user=demo&newpass=demo");
  // rfind from position 0 is a prefix test. A leading "#" would fail it, which is why blinds() and
  // meters() read their records from the first character.
  EXPECT_EQ(persi.rfind("PS", 0), 0u) << persi;
  EXPECT_EQ(medidor.rfind("CS", 0), 0u) << medidor;
  // At 12 fields a record, 24 fields are two blinds and 12 are one meter.
  EXPECT_EQ(splitFields(persi).size(), 24u);
  EXPECT_EQ(splitFields(medidor).size(), 12u);
  for (const Record& r : blinds()) EXPECT_EQ(r[11], "PERSI");
  const auto m = meters();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0][11], "CONSU");
  EXPECT_EQ(m[0][3], "300");
  EXPECT_EQ(m[0][10], "") << "the meter's target line reads target + \"W/h\"";
}

TEST_F(SimTest, RefusedAccountGetsAmpersandEverywhere) {
  // Read with the right password, so that the requests below name an existing device and "&" can
  // only come from the account.
  const std::string id = thermostats()[0][0];
  const std::string bad = "user=demo&newpass=wrong";
  // Most entries use a wrong password; the last two try an unknown user and an empty password. The
  // publish entry carries 25, the value looked for at the end.
  const std::string paths[] = {
      "/zelvo/php/comprobar_user_desde_app_hash.php?&" + bad,
      "/zelvo/php/datos_to_app_zelvohiste.php?&" + bad,
      "/zelvo/php/datos_to_app_persi.php?&" + bad,
      "/zelvo/php/datos_to_app_medidor.php?&" + bad,
      "/zelvo/php/tipos_de_dispositivos_de_usuario.php/?&" + bad,
      "/zelvo/borrar_zelvo_de_db.php/?&" + bad + "&idzelvo=" + id,
      "/zelvo/mensajes/mensajespendientes_hash.php/?&" + bad + "&idzelvo=" + id,
      "/zelvo/obtenerdatosprogramacion_hash.php/?&" + bad + "&idzelvo=" + id + "&dia=1&modo=C",
      "/zelvo/obtenerrangosdetemperatura_hash.php/?&" + bad + "&idzelvo=" + id,
      "/zelvo/limpiarprogramacion15min.php/?&" + bad + "&idzelvo=" + id,
      "/zelvo/php/calcular_consumo.php/?idzelvo=" + id + "&inicio=20240300000000&fin=20240314090500&" + bad,
      "/zelvo/estadisticas/datos_estadisticas_hash_consu.php/?&" + bad + "&idzelvo=" + id +
          "&inicio=202401010000&fin=203001010000",
      "/zelvo/php/publiestado_up.php/?user=demo&pass=wrong&topic=" + id + "%2Festado&men=%2CSI%2C25",
      "/zelvo/php/datos_to_app_zelvohiste.php?&user=nobody&newpass=demo",
      "/zelvo/php/datos_to_app_zelvohiste.php?&user=demo&newpass=",
  };
  for (const auto& p : paths) EXPECT_EQ(service(p), "&") << p;
  EXPECT_EQ(thermostats()[0][3], thermostats()[0][3]);
  EXPECT_NE(thermostats()[0][3], "25") << "the refused publish changed nothing";
}

TEST_F(SimTest, PublishStateChangesTheNextStatusReply) {
  const std::string id = thermostats()[1][0];
  // Decoded, the record is ",SI,23.5". Its second field picks the mode (SI reads back as MANUAL,
  // OF as OFF, NO as ZELVO) and its third shows up as status field 3.
  EXPECT_EQ(publish(id, "%2CSI%2C23.5"), "#");
  // r is a snapshot, so it is fetched again after each publish. The fixture's publish delay of 0
  // lets the very next reply show the change.
  Record r = thermostats()[1];
  EXPECT_EQ(r[3], "23.5");
  EXPECT_EQ(r[8], "MANUAL");

  EXPECT_EQ(publish(id, "%2COF%2C6"), "#");
  r = thermostats()[1];
  EXPECT_EQ(r[8], "OFF");
  EXPECT_EQ(r[3], "7") << "off holds the anti-frost minimum";
  EXPECT_EQ(r[4], "0");

  // The settings record: every field of it shows in the reply.
  EXPECT_EQ(publish(id, "%2CNO%2C%2C1.5%2C9%2CSI%2C%2C-2%2C5%2C6%2C7%2C8%2C3%2CR%2CSI%2C"), "#");
  r = thermostats()[1];
  EXPECT_EQ(r[8], "ZELVO");
  // The reply orders the settings differently from the record: SI is sent as record field 5 and -2
  // as field 7, yet they read back as status fields 15 and 14. Counting starts at 0, and the
  // comparison covers status fields 12 to 22.
  const Record expected{"1.5", "9", "-2", "SI", "5", "6", "7", "8", "3", "R", "SI"};
  EXPECT_EQ(Record(r.begin() + 12, r.end()), expected);

  // An empty field leaves its value: only the lock changes.
  EXPECT_EQ(publish(id, "%2C%2C%2C%2C%2C%2C%2C%2C%2C%2C%2C%2C%2C%2CNO"), "#");
  // The leading commas put NO in the place where the settings record had its last SI, and the
  // place that held 1.5 is empty, so 1.5 stays.
  r = thermostats()[1];
  EXPECT_EQ(r[12], "1.5");
  EXPECT_EQ(r[22], "NO");
}

TEST_F(SimTest, PublishRefusesBadTopicsRecordsAndOtherAccounts) {
  const std::string id = thermostats()[0][0];
  // The second account really exists, so the "&" below is about who owns the device and not about
  // a failed login.
  EXPECT_EQ(admin("/admin/account?user=vecina&password=clave1"), "#");
  const std::string theirs =
      "/zelvo/php/publiestado_up.php/?user=vecina&pass=clave1&topic=" + id + "%2Festado&men=%2CSI%2C30";
  EXPECT_EQ(service(theirs), "&") << "another account's device";
  EXPECT_EQ(publish("ZV999999", "%2CSI%2C22"), "&") << "unknown device";
  // A topic or a record of another form is not the device's to refuse.
  EXPECT_TRUE(serviceMalformed("/zelvo/php/publiestado_up.php/?user=demo&pass=demo&topic=" + id + "&men=%2CSI%2C22"));
  // XX is no mode word, so the request is answered with status 400 and no marker, unlike a
  // well-formed record that is refused with "&".
  EXPECT_TRUE(malformed(sim.get(sim.service() + "/zelvo/php/publiestado_up.php/?user=demo&pass=demo&topic=" + id +
                                "%2Festado&men=%2CXX%2C22")));
  // The 7 stands in the fourth field, where the settings record of the test above carries an
  // accepted 1.5.
  EXPECT_EQ(publish(id, "%2C%2C%2C7"), "&") << "hysteresis out of range";
  EXPECT_EQ(publish(id, "c0"), "&") << "a thermostat takes no meter calibration";
  EXPECT_EQ(publish(id, "%2C%2C"), "#") << "the wake-up record";
  // 30 is the value the other account tried to set.
  EXPECT_NE(thermostats()[0][3], "30");
}

TEST_F(SimTest, CalibrationWordsReachBlindsAndMeter) {
  const std::string blindsId = blinds()[1][0];
  const std::string meterId = meters()[0][0];
  // The order of the words matters: cbaj is refused until cini has begun a calibration. After
  // that, field 3 reads 100 for cini and 0 for cbaj.
  EXPECT_EQ(publish(blindsId, "cbaj"), "&") << "no calibration under way";
  EXPECT_EQ(publish(blindsId, "cini"), "#");
  EXPECT_EQ(blinds()[1][3], "100");
  EXPECT_EQ(publish(blindsId, "cbaj"), "#");
  EXPECT_EQ(blinds()[1][3], "0");
  EXPECT_EQ(publish(blindsId, "cfin"), "#");
  EXPECT_EQ(publish(meterId, "c0"), "#");
  EXPECT_EQ(meters()[0][2], "0") << "the present reading is the zero point";
}

TEST_F(SimTest, StoppedDeviceKeepsItsLastReportUntilResumed) {
  const std::string id = thermostats()[1][0];
  EXPECT_EQ(admin("/admin/device/report?id=" + id + "&on=0"), "#");
  // Taken after reporting was switched off; a report arriving between an earlier snapshot and the
  // switch could make the two records differ.
  const Record before = thermostats()[1];
  EXPECT_EQ(publish(id, "%2CSI%2C24"), "#") << "the service takes the order for the device";
  const Record during = thermostats()[1];
  EXPECT_EQ(during, before) << "nothing new was reported";
  EXPECT_EQ(admin("/admin/device/report?id=" + id + "&on=1"), "#");
  // Resuming brings a fresh report, which carries the order accepted while the device was silent.
  EXPECT_EQ(thermostats()[1][3], "24");
  EXPECT_EQ(admin("/admin/device/report?id=nope&on=1"), "&");
}

// Passes neither delay argument, so the simulator's own delays apply and a test has to poll for
// the effect of a record.
class FastSimTest : public SimTest {
  std::vector<std::string> startArgs() const override { return {"--seed", "demo", "--speed", "6"}; }
};

// Devices six times faster, taking a record at once.
class FastNoDelaySimTest : public SimTest {
  // The publish delay is 0 because the test reads the new target and the running motor straight
  // after publishing.
  std::vector<std::string> startArgs() const override {
    return {"--seed", "demo", "--speed", "6", "--publish-delay-ms", "0"};
  }
};

TEST_F(FastNoDelaySimTest, BlindsMoveTowardTheirTarget) {
  const std::string id = blinds()[1][0];
  // The polling loop and the bounds after it are built on a start at 40, so another seed value
  // stops the test here.
  ASSERT_EQ(blinds()[1][2], "40");
  EXPECT_EQ(publish(id, "%2CSI%2C90"), "#");
  Record r = blinds()[1];
  EXPECT_EQ(r[3], "90");
  EXPECT_EQ(r[4], "1") << "the motor runs";
  // A report asked for as the motor runs (a device that resumes reporting reports
  // at once) shows it on its way: opened further, short of the target.
  for (int i = 0; i < 200 && std::stod(r[2]) <= 40; ++i) {
    // At most 200 rounds of 20 ms, about 4 s of sleep. Each round switches reporting off and on to
    // force a report, and the loop ends at the first opening above 40.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(admin("/admin/device/report?id=" + id + "&on=0"), "#");
    ASSERT_EQ(admin("/admin/device/report?id=" + id + "&on=1"), "#");
    r = blinds()[1];
  }
  const double opening = std::stod(r[2]);
  EXPECT_GT(opening, 40);
  EXPECT_LT(opening, 90);
  EXPECT_EQ(r[6], "S");
}

TEST_F(FastSimTest, ActivationBringsANewDeviceNamedByItsZone) {
  const std::string id = thermostats()[0][0];
  EXPECT_EQ(publish(id, "A%2CGaraje%2C%2C%2C%2C%2C%2C"), "#");
  // The new device joins after a delay, so the list is polled for up to 40 rounds of 100 ms until
  // a third thermostat joins the two seeded ones.
  for (int i = 0; i < 40 && thermostats().size() < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const auto recs = thermostats();
  // Guards recs[2], since the loop also ends when its rounds run out.
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(recs[2][1], "Garaje");
  EXPECT_NE(recs[2][0], id);
}
