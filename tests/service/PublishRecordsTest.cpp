/*
 * Checks the comma-separated records published to a device, each compared as a whole string. The
 * records are positional: a value is known by the number of commas before it, so an absent value
 * must leave an empty field and not shorten the text. Some builders take their values as
 * arguments, while the settings record reads them from a Datos, where the device type and the mode
 * decide what is filled in. The last test covers PublishRecord, which holds a fixed count of
 * fields.
 */
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "service/PublishRecord.h"
#include "service/PublishRecords.h"

namespace zelvo {
namespace {

// A thermostat's settings as a status reply leaves them.
Datos thermostatSettings() {
  // The four colours and fondo all differ, so a swap among them changes the expected record. The
  // order there is not that of the assignments: color4 (10) comes just before fondo (4).
  Datos d;
  d.modo = Text("MANUAL");
  d.histe = "0.5";
  d.tempmin = "7";
  d.diferencial = "1";
  d.color1 = "1";
  d.color2 = "2";
  d.color3 = "3";
  d.color4 = "10";
  d.fondo = "4";
  d.calref = "C";
  d.atenuar = "SI";       // not part of the settings record
  d.botonbloqueo = "SI";  // nor this
  return d;
}

// The manual record carries the whole part of the reading, cut and not rounded: 19.8 gives 19, and
// -0.5 gives 0 without a sign. Off carries the minimum as it is, 6.5. Targets are rounded to two
// decimals and lose trailing zeros. Commas are removed from an activation name, since each would
// otherwise start a new field.
TEST(PublishRecords, EveryOrderHasItsFieldsInPlace) {
  const Datos d = thermostatSettings();
  struct Case {
    std::string what, record;
  } cases[] = {
      {"heat beat", heatBeatRecord()},
      {"manual", *modeRecord("MANUAL", Text("19.8"), Text("7"))},
      {"manual whole part", *modeRecord("MANUAL", Text("22"), Text("7"))},
      {"manual below zero", *modeRecord("MANUAL", Text("-0.5"), Text("7"))},
      {"manual without reading", *modeRecord("MANUAL", Text(), Text("7"))},
      {"automatic", *modeRecord("ZELVO", Text("19.8"), Text("7"))},
      {"off", *modeRecord("OFF", Text("19.8"), Text("6.5"))},
      {"target 21.456", targetRecord(21.456)},
      {"target 21.5", targetRecord(21.5)},
      {"target 22", targetRecord(22)},
      {"target 21.455", targetRecord(21.455)},
      {"night SI", nightModeRecord(Text("SI"))},
      {"night NO", nightModeRecord(Text("NO"))},
      {"activation", activationRecord("Sala 2")},
      {"activation comma", activationRecord("Sala,SI,30")},
      {"lock NO", lockRecord(Text("NO"))},
      {"settings", settingsRecord(d)},
      {"calibration", calibrationRecord("cini")},
      {"meter zero", calibrationRecord("c0")},
      {"programme follow-up", programmeFollowUpRecord()},
  };
  // Matched to the cases by position: a case added above needs its record at the same place here.
  const std::string expected[] = {
      ",,",
      ",SI,19",
      ",SI,22",
      ",SI,0",
      ",SI,",
      ",NO,",
      ",OF,6.5",
      ",SI,21.46",
      ",SI,21.5",
      ",SI,22",
      ",SI,21.46",
      ",,,,,SI,,",
      ",,,,,NO,,",
      "A,Sala 2,,,,,,",
      "A,SalaSI30,,,,,,",
      ",,,,,,,,,,,,,,NO",
      ",SI,,0.5,7,,,1,1,2,3,10,4,C,,",
      "cini",
      "c0",
      ",NO,,,,,,",
  };
  // Must stop the test, because the loop below indexes both arrays by the length of the first.
  ASSERT_EQ(std::size(cases), std::size(expected));
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].record, expected[i]) << cases[i].what;
}

Datos withModo(const Text& modo) {
  Datos d;
  d.modo = modo;
  return d;
}

// An unknown, lower-case or absent mode leaves field 2 empty but keeps all 16 fields, hence 15
// commas.
TEST(PublishRecords, SettingsRecordHasSixteenFieldsAndTheModeCode) {
  struct Case {
    Text modo;
    std::string field2;
  } cases[] = {{"MANUAL", "SI"}, {"ZELVO", "NO"}, {"OFF", "OF"}, {"SEMI", ""}, {"manual", ""}, {Text(), ""}};
  for (auto& c : cases) {
    std::string r = settingsRecord(withModo(c.modo));
    EXPECT_EQ(r, "," + c.field2 + ",,,,,,,,,,,,,,") << c.modo.value_or("<absent>");
    EXPECT_EQ(std::count(r.begin(), r.end(), ','), 15);
  }
}

// GCC 12 takes the optional fields of a fresh Datos for uninitialised here (a known
// false positive of -Wmaybe-uninitialized with std::optional<std::string>).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
TEST(PublishRecords, BlindsSettingsRecordCarriesOnlyTheModeFlag) {
  // A thermostat's settings left in the shared state never reach a blinds controller.
  const struct {
    const char* typeCode;
    const char* modo;
    const char* record;
  } cases[] = {{"PERSI", "MANUAL", ",SI,,,,,,,,,,,,,,"},
               {"PERSI", "ZELVO", ",NO,,,,,,,,,,,,,,"},
               {"PERSI", "SEMI", ",,,,,,,,,,,,,,,"},
               {"ZELVO", "MANUAL", ",SI,,0.5,7,,,1,1,,,,2,C,,"}};
  // Each case gets the same thermostat values, and only the ZELVO row may show them. Its three
  // empty fields after color1 are color2 to color4, which are not set here.
  for (const auto& c : cases) {
    Datos d;
    d.histe.emplace("0.5");
    d.tempmin.emplace("7");
    d.diferencial.emplace("1");
    d.color1.emplace("1");
    d.fondo.emplace("2");
    d.calref.emplace("C");
    d.tipo_de_dispostivo = c.typeCode;
    d.modo = c.modo;
    EXPECT_EQ(settingsRecord(d), c.record) << c.typeCode << " " << c.modo;
  }
}
#pragma GCC diagnostic pop

// Unlike the settings record, which leaves the field empty, a mode record is not built at all for
// an unknown mode. "OF" and "SI" are codes that modeCode returns, not modes it accepts.
TEST(PublishRecords, UnknownModeBuildsNoRecord) {
  for (const char* mode : {"SEMI", "", "manual", "OF", "SI"})
    EXPECT_FALSE(modeRecord(mode, Text("20"), Text("7"))) << mode;
  EXPECT_EQ(modeCode("MANUAL"), "SI");
  EXPECT_EQ(modeCode("ZELVO"), "NO");
  EXPECT_EQ(modeCode("OFF"), "OF");
}

// Fields are numbered from 1 and can be set in any order; n fields give n - 1 commas, so a single
// empty field is an empty text.
TEST(PublishRecordText, CarriesExactlyItsCountOfFields) {
  EXPECT_EQ(PublishRecord(1).text(), "");
  EXPECT_EQ(PublishRecord(16).text(), std::string(15, ','));
  EXPECT_EQ(PublishRecord(16).set(16, "x").set(1, "a").text(), "a" + std::string(15, ',') + "x");
}

}  // namespace
}  // namespace zelvo
