// The device models and the publish-state record, without the network.
#include <gtest/gtest.h>

#include "devices/DeviceModel.h"
#include "devices/PublishRecord.h"
#include "text/LocalTime.h"

namespace {

// The fields left unset keep the defaults of Device, which the tests rely on: manual mode, heating
// (code C) and a hysteresis of 0.5.
Device thermostat() {
  Device d;
  d.id = "ZV000001";
  d.type = kThermostat;
  d.zone = "Salón";
  d.value = 18;
  d.manualTarget = 21;
  return d;
}

// Reuses the thermostat's id and zone, but starts value and target at 0, so blinds begin at
// position 0 and do not move until a target is set.
Device ofType(const char* type) {
  Device d = thermostat();
  d.type = type;
  d.value = 0;
  d.manualTarget = 0;
  return d;
}

// The stamp has to be well formed, because the parsed result is dereferenced directly.
std::time_t at(const char* stamp) { return *LocalTime::parseStamp(stamp); }

// Runs the device for the given device seconds in 10 s steps.
void run(Device& d, const Programme& p, std::time_t start, int seconds) {
  // The time passed is the end of each step: 3600 seconds make 360 steps, the first at start + 10.
  for (int s = 10; s <= seconds; s += 10) DeviceModel::advance(d, p, start + s, 10);
}

}  // namespace

TEST(Thermostat, HeatsToTargetThenSwitchesWithItsHysteresis) {
  Device d = thermostat();
  const Programme p = Programme::defaults(kThermostat);
  const std::time_t t = at("202412300300");
  // Advancing by 0 seconds makes the device decide on its output without the temperature moving,
  // which lets a threshold be tested at an exact value.
  DeviceModel::advance(d, p, t, 0);
  EXPECT_TRUE(d.on) << "18 is below 21 - 0.5";
  run(d, p, t, 3600);
  EXPECT_NEAR(d.value, 21, 0.6);
  // Off at the target, on again only once it has fallen below target - histe.
  d.value = 21;
  d.on = true;
  DeviceModel::advance(d, p, t, 0);
  EXPECT_FALSE(d.on);
  // Between 20.5 and 21 the output keeps its last state, here off. At exactly 20.5 it switches on,
  // so the lower limit belongs to the "on" side.
  d.value = 20.6;
  DeviceModel::advance(d, p, t, 0);
  EXPECT_FALSE(d.on);
  d.value = 20.5;
  DeviceModel::advance(d, p, t, 0);
  EXPECT_TRUE(d.on);
  EXPECT_EQ(d.power, DeviceModel::kHeaterWatts);
}

TEST(Thermostat, CoolingMirrorsHeating) {
  Device d = thermostat();
  // Code R turns the comparison round: at 25, above the target of 21, the output has to start and
  // bring the value down.
  d.calref = "R";
  d.value = 25;
  const Programme p = Programme::defaults(kThermostat);
  DeviceModel::advance(d, p, at("202412300300"), 0);
  EXPECT_TRUE(d.on);
  run(d, p, at("202412300300"), 3600);
  EXPECT_LT(d.value, 22);
}

TEST(Thermostat, OffHoldsTheMinimumAndDriftsOutdoors) {
  Device d = thermostat();
  d.mode = "OFF";
  d.tempmin = 7;
  d.value = 20;
  const Programme p = Programme::defaults(kThermostat);
  run(d, p, at("202412300300"), 1800);
  // When off, the target in force is tempmin and manualTarget plays no part. The room at 20 is far
  // above 7, so the output stays off and the value falls.
  EXPECT_EQ(d.target, 7);
  EXPECT_FALSE(d.on);
  EXPECT_LT(d.value, 20);
  DeviceModel::report(d, at("202412300330"));
  const auto fields = d.record;
  EXPECT_NE(fields.find(",7,0,"), std::string::npos) << fields;  // target 7, output off
}

TEST(Thermostat, AutomaticFollowsTheProgrammeQuarterHour) {
  Device d = thermostat();
  d.mode = "ZELVO";
  Programme p = Programme::defaults(kThermostat);
  p.weeks["C"][0] = std::string(96, '0');
  // Day 0 is Monday, and 30 December 2024 was one. Slot 34 is 8 * 4 + 2, the quarter that starts
  // at 08:30; 08:29 still falls in slot 33 and 08:45 already in slot 35.
  p.weeks["C"][0][34] = '1';  // Monday 08:30-08:45 comfort
  p.profiles[0] = "16.5";
  p.profiles[1] = "22";
  DeviceModel::advance(d, p, at("202412300829"), 0);
  EXPECT_EQ(d.target, 16.5);
  DeviceModel::advance(d, p, at("202412300830"), 0);
  EXPECT_EQ(d.target, 22);
  DeviceModel::advance(d, p, at("202412300845"), 0);
  EXPECT_EQ(d.target, 16.5);
  d.calref = "R";  // the cooling programme is another one
  DeviceModel::advance(d, p, at("202412300830"), 0);
  // The week stored under R was not edited, so the target comes from the default programme.
  EXPECT_EQ(d.target, 20);
}

TEST(Thermostat, ReportCarriesTimesTrendAndTwentyThreeFields) {
  Device d = thermostat();
  // The trend compares the present value with the one last reported, so this stands for an earlier
  // report.
  d.reportedValue = 19;
  d.value = 19.26;
  const std::time_t t = at("202612231405") + 9;
  DeviceModel::report(d, t);
  EXPECT_EQ(d.fecha, "20261223 14:05:09");
  // Two minutes after the report time and without seconds: 14:05:09 becomes 14:07.
  EXPECT_EQ(d.lastDataDate, "202612231407");
  EXPECT_EQ(d.trend, 'S');
  int commas = 0;
  for (const char c : d.record) commas += c == ',';
  // Every field is closed by a comma, the last one included, so commas count fields. Readers of
  // several records rely on this number to tell where the next begins.
  EXPECT_EQ(commas, 23);
  EXPECT_EQ(d.record.rfind("ZV000001,Salón,19.3,21,", 0), 0u) << d.record;
  d.value = 19.1;
  DeviceModel::report(d, t + 5);
  // 19.1 is still above the 19 set at the start but below the 19.26 just reported, so report() has
  // to store what it reported for the trend to turn to B.
  EXPECT_EQ(d.trend, 'B');
}

TEST(Blinds, MoveAtASteadySpeed) {
  Device d = ofType(kBlinds);
  d.manualTarget = 100;
  const Programme p = Programme::defaults(kBlinds);
  DeviceModel::advance(d, p, at("202412300300"), 15);
  // Fifteen seconds cover half the travel, so the whole takes 30. The extra second further down
  // absorbs rounding, and the position must then stop at exactly 100 with the motor off.
  EXPECT_NEAR(d.value, 50, 0.01);
  EXPECT_TRUE(d.on);
  DeviceModel::advance(d, p, at("202412300300"), 15);
  DeviceModel::advance(d, p, at("202412300300"), 1);
  EXPECT_EQ(d.value, 100);
  EXPECT_FALSE(d.on);
  DeviceModel::report(d, at("202412300300"));
  int commas = 0;
  for (const char c : d.record) commas += c == ',';
  EXPECT_EQ(commas, 12);
}

TEST(Meter, FollowsADailyCurveAndAccumulates) {
  Device d = ofType(kMeter);
  const Programme p = Programme::defaults(kMeter);
  // Over a step of 3600 seconds the power in W equals the energy in Wh, so the two values can
  // simply be added and compared with the accumulated energy.
  DeviceModel::advance(d, p, at("202412300400"), 3600);
  const double night = d.value;
  DeviceModel::advance(d, p, at("202412302100"), 3600);
  EXPECT_GT(d.value, night * 3);
  EXPECT_NEAR(d.energySinceSample, night + d.value, 1e-6);  // Wh over two hours
  // The meter's record leaves its consumption field empty.
  DeviceModel::report(d, at("202412302100"));
  EXPECT_NE(d.record.find(",,CONSU,"), std::string::npos) << d.record;
}

TEST(PublishRecord, AppliesFieldByField) {
  struct Case {
    const char* record;
    const char* mode;
    double manualTarget;
    double histe;
  } cases[] = {
      {",SI,23.5", "MANUAL", 23.5, 0.5},
      {",NO,", "ZELVO", 21, 0.5},
      {",OF,7", "OFF", 21, 0.5},  // the minimum travels as the target, and is not the manual one
      {",,", "MANUAL", 21, 0.5},  // wake-up: nothing changes
      {",SI,,1.5,,,,,,,,,,,,", "MANUAL", 21, 1.5},
  };
  // Each case starts from a fresh thermostat, so a field left empty in the record must show the
  // starting value.
  for (const auto& c : cases) {
    Device d = thermostat();
    const auto r = PublishRecord::parse(c.record);
    ASSERT_TRUE(r) << c.record;
    ASSERT_TRUE(r->applyTo(d)) << c.record;
    EXPECT_EQ(d.mode, c.mode) << c.record;
    EXPECT_EQ(d.manualTarget, c.manualTarget) << c.record;
    EXPECT_EQ(d.histe, c.histe) << c.record;
  }
  Device d = thermostat();
  // After the empty first field come mode, target, histe, tempmin, atenuar, an unused place here,
  // diferencial, four colours, fondo, calref and keyLock. Empty places leave their setting alone,
  // so position decides the meaning.
  const auto all = PublishRecord::parse(",NO,,0.3,5,SI,,-1.5,2,3,4,5,2,R,SI,");
  ASSERT_TRUE(all && all->applyTo(d));
  EXPECT_EQ(d.mode, "ZELVO");
  EXPECT_EQ(d.tempmin, 5);
  EXPECT_EQ(d.atenuar, "SI");
  EXPECT_EQ(d.diferencial, -1.5);
  EXPECT_EQ(d.colors, (std::array<int, 4>{2, 3, 4, 5}));
  EXPECT_EQ(d.fondo, 2);
  EXPECT_EQ(d.calref, "R");
  EXPECT_EQ(d.keyLock, "SI");
}

TEST(PublishRecord, RefusesMalformedRecordsWhole) {
  // These fail while parsing: an unknown mode, a target that is not a number, an unknown first
  // field, too many fields and an unknown word.
  for (const char* bad : {",XX,", ",SI,abc", "Z,,", ",,,,,,,,,,,,,,,,,", "cfoo"})
    EXPECT_FALSE(PublishRecord::parse(bad)) << bad;
  // Parsing knows nothing of the device, so these records parse; applyTo checks the values and
  // returns false. The number of leading commas picks the field, as three do for histe.
  for (const char* outOfRange :
       {",,,4", ",,,,21", ",,,,,maybe", ",,,,,,,6", ",,,,,,,,11", ",,,,,,,,,,,,5", ",,,,,,,,,,,,,X"}) {
    Device d = thermostat();
    const auto r = PublishRecord::parse(outOfRange);
    ASSERT_TRUE(r) << outOfRange;
    EXPECT_FALSE(r->applyTo(d)) << outOfRange;
    EXPECT_EQ(d.histe, 0.5);
    EXPECT_EQ(d.mode, "MANUAL");
  }
  const auto activation = PublishRecord::parse("A,Garaje,,,,,,");
  ASSERT_TRUE(activation);
  EXPECT_EQ(activation->kind(), PublishRecord::Kind::Activation);
  EXPECT_EQ(activation->zone(), "Garaje");
}

TEST(PublishRecord, CalibrationWordsActOnTheirDevices) {
  Device blinds = ofType(kBlinds);
  Device meter = ofType(kMeter);
  Device therm = thermostat();
  auto apply = [](Device& d, const char* w) { return PublishRecord::parse(w)->applyTo(d); };
  // Calibration is a sequence kept in the device: cbaj is refused until cini has opened it. cini
  // and csub drive the blinds up to 100, cbaj down to 0.
  EXPECT_FALSE(apply(blinds, "cbaj")) << "no calibration under way";
  EXPECT_TRUE(apply(blinds, "cini"));
  EXPECT_EQ(blinds.manualTarget, 100);
  EXPECT_TRUE(apply(blinds, "cbaj"));
  EXPECT_EQ(blinds.manualTarget, 0);
  EXPECT_TRUE(apply(blinds, "csub"));
  // Slightly short of the top is accepted as arrived, so cfin can close the calibration.
  blinds.value = 99.6;
  EXPECT_TRUE(apply(blinds, "cfin"));
  EXPECT_FALSE(blinds.calibrating);
  EXPECT_EQ(blinds.manualTarget, 100);
  meter.value = 640;
  // c0 keeps the present reading as the zero point without altering value: 700 is later shown as
  // 700 - 640 = 60.
  EXPECT_TRUE(apply(meter, "c0"));
  EXPECT_EQ(meter.shownValue(), 0);
  meter.value = 700;
  EXPECT_EQ(meter.shownValue(), 60);
  // The words parse, but each belongs to one device type, and applyTo refuses them on another.
  EXPECT_FALSE(apply(therm, "c0"));
  EXPECT_FALSE(apply(therm, "cini"));
  EXPECT_FALSE(apply(meter, "cini"));
}

TEST(PublishRecord, BlindsModesAndTargets) {
  Device d = ofType(kBlinds);
  ASSERT_TRUE(PublishRecord::parse(",SI,140")->applyTo(d));
  // Blinds limit a target of 140 to 100, where a thermostat refuses a setting out of range.
  EXPECT_EQ(d.manualTarget, 100);
  ASSERT_TRUE(PublishRecord::parse(",OF,")->applyTo(d));
  // OF has a different meaning by type: SEMI for blinds, OFF for a thermostat.
  EXPECT_EQ(d.mode, "SEMI");
  // Settings fields of a thermostat mean nothing to blinds and do not refuse.
  ASSERT_TRUE(PublishRecord::parse(",NO,,9,99,,,,,,,,,Q,,")->applyTo(d));
  EXPECT_EQ(d.mode, "ZELVO");
}
