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
  setRecordFields(d, row, 9);
  EXPECT_EQ(d.idzelvo, "P2");
  EXPECT_FALSE(d.tempsel) << "a target that is not a number is absent";
  EXPECT_EQ(d.modo, "SEMI");
  EXPECT_EQ(d.fecha_ult_datos, 202612231005.0) << "field 10 was not copied";
  EXPECT_EQ(d.consumo, "850");
  clearRecordFields(d, 12);
  EXPECT_FALSE(d.idzelvo);
  EXPECT_FALSE(d.fecha_ult_datos);
  EXPECT_FALSE(d.tipo_de_dispostivo);
  EXPECT_EQ(d.histe, "0.5") << "a 12-field clear keeps the thermostat settings";
  setRecordFields(d, std::vector<std::string>{"X"}, 23);  // shorter than asked
  EXPECT_EQ(d.idzelvo, "X");
  EXPECT_FALSE(d.zona);
}

}  // namespace
}  // namespace zelvo
