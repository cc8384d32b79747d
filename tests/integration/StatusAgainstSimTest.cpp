// The three status polls against zelvo-sim: the record taken for the selected
// device, the counts, and the no-data paths of a refused account.
#include <gtest/gtest.h>

#include "core/Format.h"
#include "integration/SimAppTest.h"
#include "service/Status.h"

namespace zelvo::test {
namespace {

// The status fields of `datos` that differ from the record they were taken from.
std::vector<std::string> differences(const Datos& d, const std::vector<std::string>& record, size_t length) {
  // The position in this table is the field's position in the reply record, so the order must not
  // change. Entries 3 and 9 hold an empty Text only to keep the later ones in place; the loop
  // compares those two as numbers.
  const std::vector<std::pair<const char*, Text>> texts = {{"idzelvo", d.idzelvo},
                                                           {"zona", d.zona},
                                                           {"temperatura", d.temperatura},
                                                           {"tempsel", Text()},
                                                           {"encendido", d.encendido},
                                                           {"presencia", d.presencia},
                                                           {"tendencia", d.tendencia},
                                                           {"fecha", d.fecha},
                                                           {"modo", d.modo},
                                                           {"fecha_ult_datos", Text()},
                                                           {"consumo", d.consumo},
                                                           {"tipo_de_dispostivo", d.tipo_de_dispostivo},
                                                           {"histe", d.histe},
                                                           {"tempmin", d.tempmin},
                                                           {"diferencial", d.diferencial},
                                                           {"atenuar", d.atenuar},
                                                           {"color1", d.color1},
                                                           {"color2", d.color2},
                                                           {"color3", d.color3},
                                                           {"color4", d.color4},
                                                           {"fondo", d.fondo},
                                                           {"calref", d.calref},
                                                           {"botonbloqueo", d.botonbloqueo}};
  std::vector<std::string> out;
  // The caller's length says how much of the table applies: 12 stops after tipo_de_dispostivo, 23
  // runs through botonbloqueo. The record must hold at least that many fields, since record[i] is
  // not range-checked.
  for (size_t i = 0; i < length; ++i) {
    const auto& [name, value] = texts[i];
    bool same = false;
    if (i == 3)
      same = d.tempsel && d.tempsel == parseNumber(record[i]);
    else if (i == 9)
      same = d.fecha_ult_datos && d.fecha_ult_datos == parseNumber(record[i]);
    else
      same = value == record[i];
    if (!same) out.push_back(std::string(name) + " (reply: \"" + record[i] + "\")");
  }
  return out;
}

struct StatusAgainstSim : SimAppTest {
  Status& status() { return *t().app->status; }
};

// Runs the three polls through one body. The case's length and device count fix the expected size
// of the reply, and the selected device must be the first one the simulator lists for that type.
TEST_F(StatusAgainstSim, EachPollSelectsTheFirstDeviceOfItsTypeAndFillsItsFields) {
  struct Case {
    const char* what;
    // A member pointer lets the loop call a different poll for each row.
    void (Status::*call)();
    const char* ventana;
    const char* type;
    const char* zone;
    size_t length;
    int devices;
    double centreHeight;
  } cases[] = {
      {"thermostat", &Status::datosestado, "principal", "ZELVO", "Salón", 23, 2, 240},
      {"blinds", &Status::datosestado_persi, "persi", "PERSI", "Salón", 12, 2, 220},
      {"meter", &Status::datosestado_medidor, "medidor", "CONSU", "Casa", 12, 1, 225},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> ids;
    for (int n = 1; n <= c.devices; ++n) ids.push_back(idOf(c.type, n));
    // idOf gives an empty string past the end of the list, so a last id that is not empty proves
    // the earlier ones exist too.
    ASSERT_FALSE(ids.back().empty()) << "the demo home lacks a device";
    // As a device screen leaves things at its build.
    d() = Datos{};
    // The reset above also wiped the account that SetUp had filled in.
    d().user = kSimUser;
    d().pass = kSimPassword;
    // Starts at 1 so that the 0 expected below can only come from the poll.
    d().fallo_user = 1;
    g().ventana = c.ventana;
    // The list is compared whole after the poll, so ids left by the previous case would spoil it.
    g().idzelvo_notificacion.clear();

    (status().*c.call)();
    t().settle();

    // The records lie one after another in a flat list: 23 × 2 = 46 fields for the thermostats, 12
    // × 2 = 24 for the blinds and 12 for the meter.
    ASSERT_EQ(g().result.size(), c.length * size_t(c.devices));
    EXPECT_EQ(d().idzelvo, ids.front());
    EXPECT_EQ(d().tipo_de_dispostivo, c.type);
    EXPECT_EQ(d().zona, c.zone);
    // Indexing starts at the front of the flat list, so this checks the first device's record, the
    // one selected.
    EXPECT_EQ(differences(d(), g().result, c.length), std::vector<std::string>{});
    EXPECT_EQ(g().zonas, c.devices);
    EXPECT_EQ(g().altura_centro, c.centreHeight);
    EXPECT_EQ(d().num_zelvos_actual, c.devices);
    EXPECT_EQ(g().idzelvo_notificacion, ids);
    EXPECT_EQ(d().fallo_user, 0);
  }
  // The meter's records are written to the console, field by field.
  EXPECT_NE(t().console().find("medidor 1: " + idOf("CONSU") + ", Casa,"), std::string::npos) << t().console();
}

TEST_F(StatusAgainstSim, RefusedAccountThermostatPollEmptiesResultOnly) {
  d().pass = kWrongPassword;
  g().ventana = "principal";
  // An old value is put in first, so an empty result afterwards shows that the poll cleared it and
  // did not just leave it alone.
  g().result = {"de antes"};
  status().datosestado();
  t().settle();
  EXPECT_TRUE(g().result.empty());
  EXPECT_FALSE(d().idzelvo);
  EXPECT_EQ(d().fallo_user, 0);
  EXPECT_EQ(d().aviso_mostrado, "NO");
  // Unlike the blinds poll, the thermostat poll puts no question on the screen when the account is
  // refused.
  EXPECT_EQ(t().allText(), "");
}

TEST_F(StatusAgainstSim, RefusedAccountBlindsPollAsksToLinkADevice) {
  d().pass = kWrongPassword;
  g().ventana = "persi";
  status().datosestado_persi();
  t().settle();
  // fallo_user tells the two refusals apart: 1 here, but 0 after the thermostat poll.
  EXPECT_EQ(d().fallo_user, 1);
  EXPECT_TRUE(g().result.empty());
  ASSERT_TRUE(t().hasText("No hay Zelvo Asociado")) << t().allText();
  EXPECT_TRUE(t().hasText("¡Por favor¡, Agrege alguno. "));
  // The question waits for its answer; "SI" leads to the link-device screen.
  ASSERT_TRUE(t().tapText(" SI"));
  t().advance(1000);
  EXPECT_EQ(g().ventana, "addzelvo");
}

TEST_F(StatusAgainstSim, RefusedAccountMeterPollOpensTheThermostatScreen) {
  d().pass = kWrongPassword;
  g().ventana = "medidor";
  status().datosestado_medidor();
  t().settle();
  EXPECT_TRUE(g().result.empty());
  // The change of ventana is the evidence that the screen was switched, since the test set it to
  // "medidor" itself.
  EXPECT_EQ(g().ventana, "principal");
}

}  // namespace
}  // namespace zelvo::test
