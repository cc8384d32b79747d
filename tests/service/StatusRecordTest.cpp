/*
 * Checks the copying of a status record, a plain list of texts, into the fields of `Datos` by
 * position. A count says how many leading positions a copy or a clear touches, and later fields
 * keep what they held. The last test picks a row on top of an already loaded device and compares
 * what each device type takes from it.
 */
#include <gtest/gtest.h>

#include "service/StatusRecord.h"

namespace zelvo {
namespace {

std::vector<std::string> thermostatRecord() {
  return {"T1",     "Salon",
          "21.5",   "22",
          "1",      "0",
          "S",      "20261223 09:58:00",
          "MANUAL", "202612231005",
          "850",    "ZELVO",
          "0.5",    "7",
          "1",      "NO",
          "1",      "2",
          "3",      "4",
          "2",      "C",
          "SI"};
}

TEST(StatusRecord, EveryPositionLandsInItsFieldWithTheTwoNumbers) {
  Datos d;
  setRecordFields(d, thermostatRecord(), 23);
  EXPECT_EQ(d.idzelvo, "T1");
  EXPECT_EQ(d.temperatura, "21.5");
  EXPECT_EQ(d.tempsel, 22.0);
  EXPECT_EQ(d.modo, "MANUAL");
  // Positions 4 and 10 are parsed as numbers, so "22" reads as 22.0, while position 3 stays the
  // text "21.5".
  EXPECT_EQ(d.fecha_ult_datos, 202612231005.0);
  EXPECT_EQ(d.tipo_de_dispostivo, "ZELVO");
  EXPECT_EQ(d.histe, "0.5");
  EXPECT_EQ(d.calref, "C");
  EXPECT_EQ(d.botonbloqueo, "SI");
}

TEST(StatusRecord, ARowOfNineLeavesTheRestAndClearingStopsAtItsCount) {
  Datos d;
  setRecordFields(d, thermostatRecord(), 23);
  std::vector<std::string> row = {"P2",   "Cocina", "40", "not a number", "0", "0", "B", "20261223 10:00:00",
                                  "SEMI", "999"};
  // The row holds ten values, but a count of 9 ends at the mode, so "999" is ignored.
  setRecordFields(d, row, 9);
  EXPECT_EQ(d.idzelvo, "P2");
  EXPECT_FALSE(d.tempsel) << "a target that is not a number is absent";
  EXPECT_EQ(d.modo, "SEMI");
  EXPECT_EQ(d.fecha_ult_datos, 202612231005.0) << "field 10 was not copied";
  EXPECT_EQ(d.consumo, "850");
  // Twelve positions end at the device type; `histe` is the thirteenth, the first one kept.
  clearRecordFields(d, 12);
  EXPECT_FALSE(d.idzelvo);
  EXPECT_FALSE(d.fecha_ult_datos);
  EXPECT_FALSE(d.tipo_de_dispostivo);
  EXPECT_EQ(d.histe, "0.5") << "a 12-field clear keeps the thermostat settings";
  setRecordFields(d, std::vector<std::string>{"X"}, 23);  // shorter than asked
  EXPECT_EQ(d.idzelvo, "X");
  EXPECT_FALSE(d.zona);
}

// A row chosen on a device screen: what each type takes, and what it then wants.
TEST(StatusRecord, AChosenRowIsTakenAsItsTypeTakesIt) {
  std::vector<std::string> row = thermostatRecord();
  // Changes id, target, mode and the first setting; the last lies beyond position 9, so it tells a
  // whole copy from a short one.
  row[0] = "X2", row[3] = "23", row[8] = "OFF", row[12] = "0.9";
  // Builds a fresh loaded device for each block, so one choice cannot affect the next.
  auto before = [] {
    Datos d;
    setRecordFields(d, thermostatRecord(), 23);  // the device shown before
    d.nuevo_modo = "ZELVO";                      // a mode wanted for it
    d.nuevo_tempsel = 5;
    d.consumo_acumulado = 80;
    return d;
  };
  {
    SCOPED_TRACE("thermostat");
    Datos d = before();
    chooseThermostatRow(d, row);
    EXPECT_EQ(d.idzelvo, "X2");
    EXPECT_EQ(d.histe, "0.9") << "the whole record is taken";
    EXPECT_EQ(d.nuevo_modo, "OFF") << "the row's mode is the wanted one";
    EXPECT_EQ(d.nuevo_tempsel, 5);
    EXPECT_EQ(d.consumo_acumulado, 80);
  }
  {
    SCOPED_TRACE("blinds");
    Datos d = before();
    chooseBlindsRow(d, row);
    EXPECT_EQ(d.idzelvo, "X2");
    EXPECT_EQ(d.tempsel, 23);
    EXPECT_EQ(d.histe, "0.5") << "only fields 1 to 9 are taken";
    EXPECT_FALSE(d.nuevo_modo) << "left to the next reply";
    EXPECT_EQ(d.nuevo_tempsel, 5);
  }
  {
    SCOPED_TRACE("meter");
    Datos d = before();
    chooseMeterRow(d, row);
    EXPECT_EQ(d.idzelvo, "X2");
    EXPECT_EQ(d.histe, "0.5");
    EXPECT_EQ(d.nuevo_modo, "OFF");
    EXPECT_EQ(d.nuevo_tempsel, 23) << "the row's target is the wanted one";
    EXPECT_EQ(d.consumo_acumulado, 0) << "the new meter's month is asked again";
  }
}

}  // namespace
}  // namespace zelvo
