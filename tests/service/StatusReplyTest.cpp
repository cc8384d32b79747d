/*
 * Checks how the text of a status reply becomes state. The text is split at commas into fixed-size
 * records, 23 fields for a thermostat; the split fields, the record count, the layout height and
 * the id list go to `Globals`, and one record goes to `Datos`. That record is the first when no id
 * is selected, otherwise the one with the selected id. Taking a record also settles pending
 * changes of target and mode against what the device reports.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "service/ServiceFixture.h"
#include "service/StatusReply.h"

namespace zelvo::test {
namespace {

// The last character goes whatever it is: "#a,b,X" loses the X and keeps its final comma, but
// "#a,b," loses that comma. Texts of fewer than two characters have nothing left to give and must
// yield an empty string.
TEST(StatusReply, ThermostatFieldsDropTheMarkerAndExactlyOneLastCharacter) {
  struct Case {
    std::string reply, fields;
  } cases[] = {{"#a,b,X", "a,b,"}, {"#a,b,", "a,b"}, {"#", ""}, {"#x", ""}, {"", ""}, {"#a,", "a"}};
  for (auto& c : cases) EXPECT_EQ(thermostatFields(c.reply), c.fields) << c.reply;
}

TEST(StatusReply, OneThermostatRecordIsTakenWhole) {
  Datos d;
  Globals g;
  StatusOutcome out = applyStatusFields(fieldsText(thermostatRecord("Z1")), DeviceKind::Thermostat, d, g);
  EXPECT_TRUE(out.taken);
  EXPECT_EQ(out.records, 1u);
  EXPECT_EQ(g.zonas, 1);
  EXPECT_EQ(g.altura_centro, 275);
  EXPECT_EQ(g.result.size(), 23u);
  EXPECT_EQ(d.num_zelvos_actual, 1);
  EXPECT_EQ(g.idzelvo_notificacion, std::vector<std::string>{"Z1"});
  // The snapshot lists the 23 fields in record order. The target and the time of the last data are
  // held as numbers, so they are compared in the form std::to_string gives, such as "21.500000".
  EXPECT_EQ(statusSnapshot(d), (std::vector<std::string>{"Z1",     "Salon",
                                                         "20.4",   std::to_string(21.5),
                                                         "1",      "0",
                                                         "S",      "202612231000",
                                                         "MANUAL", std::to_string(202612231010.0),
                                                         "35",     "ZELVO",
                                                         "0.5",    "7",
                                                         "1",      "NO",
                                                         "1",      "2",
                                                         "3",      "4",
                                                         "2",      "C",
                                                         "SI"}));
}

// The heights fall by a fixed step per record. With n records the table fits 310 - 35n for
// thermostats (3 give 205), 310 - 45n for blinds (5 give 85) and 260 - 35n for meters (2 give 190,
// none give 260).
TEST(StatusReply, CentralBlockHeightByTypeAndCount) {
  struct Case {
    DeviceKind kind;
    int records;
    double centreHeight;
  } cases[] = {{DeviceKind::Thermostat, 1, 275}, {DeviceKind::Thermostat, 3, 205}, {DeviceKind::Blinds, 1, 265},
               {DeviceKind::Blinds, 5, 85},      {DeviceKind::Meter, 1, 225},      {DeviceKind::Meter, 2, 190},
               {DeviceKind::Meter, 0, 260}};
  for (auto& c : cases) {
    Datos d;
    Globals g;
    std::string text;
    for (int k = 0; k < c.records; ++k)
      text += fieldsText(c.kind == DeviceKind::Thermostat ? thermostatRecord("Z" + std::to_string(k))
                                                          : shortRecord("P" + std::to_string(k)));
    applyStatusFields(text, c.kind, d, g);
    EXPECT_EQ(g.zonas, c.records);
    EXPECT_EQ(g.altura_centro, c.centreHeight) << c.records;
  }
}

TEST(StatusReply, FiveBlindsRecordsGiveFiveIdsAndTheFirstIsSelected) {
  Datos d;
  Globals g;
  std::string text;
  for (const char* id : {"P1", "P2", "P3", "P4", "P5"}) text += fieldsText(shortRecord(id));
  applyStatusFields(text, DeviceKind::Blinds, d, g);
  EXPECT_EQ(d.num_zelvos_actual, 5);
  EXPECT_EQ(g.zonas, 5);
  EXPECT_EQ(g.idzelvo_notificacion, (std::vector<std::string>{"P1", "P2", "P3", "P4", "P5"}));
  EXPECT_EQ(d.idzelvo, "P1");
}

TEST(StatusReply, LaterRepliesRefreshTheSelectedIdOnly) {
  Datos d;
  Globals g;
  d.idzelvo = "P2";
  auto second = shortRecord("P2", "Dormitorio", "PERSI", "70");
  // The selected id stands second, so the search has to pass over P1 instead of taking the first
  // record as it does with no selection.
  applyStatusFields(fieldsText(shortRecord("P1")) + fieldsText(second), DeviceKind::Blinds, d, g);
  EXPECT_EQ(d.idzelvo, "P2");
  EXPECT_EQ(d.zona, "Dormitorio");
  EXPECT_EQ(d.tempsel, 70);
}

TEST(StatusReply, AnIdMissingFromTheReplyChangesNoFieldOfDatos) {
  Datos d;
  Globals g;
  applyStatusFields(fieldsText(thermostatRecord("Z1")), DeviceKind::Thermostat, d, g);
  // Selects an id that neither Z7 nor Z8 matches. The record fields must stay, yet `Globals` still
  // follows the reply: two records give 46 texts, and index 23 is the id of the second.
  d.idzelvo = "GONE";
  const auto before = statusSnapshot(d);
  StatusOutcome out = applyStatusFields(fieldsText(thermostatRecord("Z7")) + fieldsText(thermostatRecord("Z8")),
                                        DeviceKind::Thermostat, d, g);
  EXPECT_FALSE(out.taken);
  EXPECT_EQ(statusSnapshot(d), before);
  EXPECT_EQ(g.result.size(), 46u);
  EXPECT_EQ(g.result[23], "Z8");
  EXPECT_EQ(g.zonas, 2);
  EXPECT_EQ(g.idzelvo_notificacion, (std::vector<std::string>{"Z7", "Z8"}));
}

TEST(StatusReply, IdsAreRefreshedOnlyWhenTheCountChanges) {
  Datos d;
  Globals g;
  // The stored count decides whether the id list is rebuilt, so the test sets both together. Three
  // records against a stored 3 keep the list; one record against 3 replaces it.
  d.num_zelvos_actual = 3;
  g.idzelvo_notificacion = {"a", "b", "c"};
  // Same count: the list stays, even though the ids differ.
  applyStatusFields(fieldsText(shortRecord("X")) + fieldsText(shortRecord("Y")) + fieldsText(shortRecord("Z")),
                    DeviceKind::Blinds, d, g);
  EXPECT_EQ(g.idzelvo_notificacion, (std::vector<std::string>{"a", "b", "c"}));
  // A smaller count leaves exactly the reply's ids: none of a longer list before it.
  applyStatusFields(fieldsText(shortRecord("X")), DeviceKind::Blinds, d, g);
  EXPECT_EQ(d.num_zelvos_actual, 1);
  EXPECT_EQ(g.idzelvo_notificacion, (std::vector<std::string>{"X"}));
}

// A field counts only once its comma has arrived, and a record only once all 23 fields count. That
// is why adding "SI" without a comma to 22 fields still gives no record.
TEST(StatusReply, AShortRecordIsNotTaken) {
  struct Case {
    std::string what;
    std::string text;
    size_t records;
  };
  auto full = fieldsText(thermostatRecord("Z1"));
  auto record2 = thermostatRecord("Z2");
  std::vector<std::string> shortened(record2.begin(), record2.begin() + 22);
  std::vector<Case> cases = {
      {"22 fields", fieldsText(shortened), 0},
      {"23rd field without its comma", fieldsText(shortened) + "SI", 0},
      {"one record and a half", full + fieldsText(shortened), 1},
  };
  for (auto& c : cases) {
    Datos d;
    Globals g;
    // Selects the cut record's id. In the last case Z1 is complete but does not match, and Z2
    // matches but is incomplete, so neither may overwrite `zona`.
    d.idzelvo = "Z2";
    d.zona = "antes";
    applyStatusFields(c.text, DeviceKind::Thermostat, d, g);
    EXPECT_EQ(g.zonas, int(c.records)) << c.what;
    EXPECT_EQ(d.zona, "antes") << c.what;
  }
}

TEST(StatusReply, TakingABlindsRecordLeavesTheThermostatSettings) {
  Datos d;
  Globals g;
  // These three settings lie beyond the end of a blinds record. Set beforehand, they show that the
  // shorter copy neither overwrites nor clears them.
  d.histe = "0.5";
  d.calref = "R";
  d.botonbloqueo = "SI";
  applyStatusFields(fieldsText(shortRecord("P1")), DeviceKind::Blinds, d, g);
  EXPECT_EQ(d.idzelvo, "P1");
  EXPECT_EQ(d.tipo_de_dispostivo, "PERSI");
  EXPECT_EQ(d.histe, "0.5");
  EXPECT_EQ(d.calref, "R");
  EXPECT_EQ(d.botonbloqueo, "SI");
}

TEST(StatusReply, NumbersThatAreNotNumbersBecomeAbsent) {
  Datos d;
  Globals g;
  d.tempsel = 20;
  d.fecha_ult_datos = 1;
  auto r = shortRecord("P1");
  // Spoils both numeric positions. The old 20 and 1 must become absent, not survive as if the
  // device had just reported them. The empty text keeps its comma, so the record is still
  // complete.
  r[3] = "abc";
  r[9] = "";
  applyStatusFields(fieldsText(r), DeviceKind::Blinds, d, g);
  EXPECT_FALSE(d.tempsel);
  EXPECT_FALSE(d.fecha_ult_datos);
  EXPECT_EQ(d.temperatura, "35");  // texts stay texts
}

TEST(StatusReply, ConfirmationOfPendingChanges) {
  struct Case {
    std::string what;
    double newTempsel;
    Text newMode;
    std::string reportedTarget, reportedMode;
    // Expected:
    double newTempselAfter;
    int cargando, changingTemp, changingMode, loadingMode;
    bool targetConfirmed, modeConfirmed;
  } cases[] = {
      {"target taken", 21.5, "MANUAL", "21.5", "MANUAL", 0, 0, 0, 0, 0, true, true},
      {"other target", 21.5, "MANUAL", "21", "MANUAL", 21.5, 1, 1, 0, 0, false, true},
      {"target 21.50 reads as 21.5", 21.5, "MANUAL", "21.50", "MANUAL", 0, 0, 0, 0, 0, true, true},
      {"mode pending blocks the target", 21.5, "MANUAL", "21.5", "ZELVO", 21.5, 1, 1, 1, 1, false, false},
      {"mode absent takes the reported one", 21.5, Text(), "21.5", "ZELVO", 0, 0, 0, 0, 0, true, true},
      {"target not a number", 21.5, "MANUAL", "--", "MANUAL", 21.5, 1, 1, 0, 0, false, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Datos d;
    Globals g;
    d.nuevo_tempsel = c.newTempsel;
    d.nuevo_modo = c.newMode;
    // The flags start raised, so a 0 afterwards shows that the reply lowered them.
    d.cargando = 1;
    d.cargando_modo = 1;
    g.cambiando_temp = 1;
    StatusOutcome out = applyStatusFields(fieldsText(thermostatRecord("Z1", "Salon", c.reportedTarget, c.reportedMode)),
                                          DeviceKind::Thermostat, d, g);
    EXPECT_EQ(d.nuevo_tempsel, c.newTempselAfter);
    EXPECT_EQ(d.cargando, c.cargando);
    EXPECT_EQ(g.cambiando_temp, c.changingTemp);
    EXPECT_EQ(g.cambiando_modo, c.changingMode);
    EXPECT_EQ(d.cargando_modo, c.loadingMode);
    EXPECT_EQ(out.targetConfirmed, c.targetConfirmed);
    EXPECT_EQ(out.modeConfirmed, c.modeConfirmed);
    // A wanted mode stays as it was, confirmed or not; only an absent one is filled from the
    // reply.
    EXPECT_EQ(d.nuevo_modo, c.newMode ? *c.newMode : c.reportedMode);
  }
}

// Replies that are empty, cut, huge or made of commas never put a device into
// `datos` that is not one.
TEST(StatusReply, MalformedRepliesNeverCorruptDatos) {
  struct Case {
    std::string what;
    std::string text;
  };
  // Commas alone can fill all 23 positions with empty texts. Such a record has the right size, so
  // it is the empty id that must keep it out of `Datos`.
  std::vector<Case> cases = {
      {"empty", ""},
      {"commas", std::string(1000, ',')},
      {"1 MB of commas", std::string(1 << 20, ',')},
      {"1 MB without a comma", std::string(1 << 20, 'a')},
      {"no comma", "Z1"},
      {"cut record", fieldsText(thermostatRecord("Z1")).substr(0, 40)},
      {"empty id", fieldsText(std::vector<std::string>(23, ""))},
  };
  for (auto& c : cases) {
    for (bool selected : {false, true}) {
      SCOPED_TRACE(c.what + (selected ? " / selected" : " / none selected"));
      Datos d;
      Globals g;
      applyStatusFields(fieldsText(thermostatRecord("Z1")), DeviceKind::Thermostat, d, g);
      // With nothing selected the first record would normally be taken, so this round shows that a
      // bad one is refused there too. The snapshot comes after the reset, so it holds the absent
      // id.
      if (!selected) d.idzelvo.reset();
      const auto before = statusSnapshot(d);
      StatusOutcome out = applyStatusFields(c.text, DeviceKind::Thermostat, d, g);
      EXPECT_FALSE(out.taken);
      EXPECT_EQ(statusSnapshot(d), before);
      // The division drops an unfinished record: 45 fields count as one zone.
      EXPECT_EQ(g.zonas, int(g.result.size() / 23));
    }
  }
}

}  // namespace
}  // namespace zelvo::test
