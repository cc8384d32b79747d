/*
 * Checks that stored selections lead to a valid choice when a screen reads them. The home section
 * and the settings tab are texts in Datos that may be absent, unknown or left from another device
 * type, and fall back to a default where one exists. Switching the device type goes through
 * SharedState, which works on the same Datos and so needs a log and a test runtime around it.
 */
#include <gtest/gtest.h>

#include "core/Selections.h"
#include "core/SharedState.h"
#include "runtime/fake/TestRuntime.h"

namespace {

using zelvo::Datos;
using zelvo::HomeSection;

// The homes screen shows the section the stored text names, and keeps it by its text.
TEST(Selections, HomeSectionFromItsText) {
  // Matching is exact, so "Seleccion" with a capital falls back to anadir just as an absent or
  // empty text does.
  struct Case {
    zelvo::Text stored;
    HomeSection shown;
  };
  const Case cases[] = {
      {"anadir", HomeSection::anadir},     {"seleccion", HomeSection::seleccion},
      {"eliminar", HomeSection::eliminar}, {std::nullopt, HomeSection::anadir},
      {"", HomeSection::anadir},           {"Seleccion", HomeSection::anadir},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.value_or("(absent)"));
    Datos d;
    d.seleccion_vivienda = c.stored;
    EXPECT_EQ(zelvo::shownHomeSection(d), c.shown);
    zelvo::selectHomeSection(d, c.shown);
    EXPECT_EQ(zelvo::shownHomeSection(d), c.shown) << "kept as " << d.seleccion_vivienda.value_or("");
  }
}

// The settings screen opens on a tab of the selected device's type.
TEST(Selections, SettingsTabIsOneOfTheType) {
  // The empty text is also what enterDeviceScreen leaves in tipo_ajuste, so a screen settled after
  // it opens on the type's first tab.
  struct Case {
    const char* name;
    zelvo::Text type;
    std::string stored, settled;
  };
  const Case cases[] = {
      {"none chosen: the first", "ZELVO", "", "temperatura"},
      {"a tab of the type stays", "ZELVO", "grafico", "grafico"},
      {"a tab the type shares stays", "PERSI", "otros", "otros"},
      {"another type's tab: the first", "PERSI", "grafico", "persiana"},
      {"the meter's first", "CONSU", "temperatura", "medidor"},
      {"no type: left as it is", std::nullopt, "grafico", "grafico"},
      {"an unknown type: left as it is", "OTRO", "grafico", "grafico"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Datos d;
    d.tipo_de_dispostivo = c.type;
    d.tipo_ajuste = c.stored;
    zelvo::settleSettingsTab(d);
    EXPECT_EQ(d.tipo_ajuste, c.settled);
  }
}

// A swipe to another type selects it and forgets the device of the type left.
TEST(Selections, SwitchingDeviceTypeForgetsTheOneLeft) {
  // Declared first and so destroyed last, because the log is built on its console and clock.
  rt::TestRuntime trt;
  Datos d;
  zelvo::Globals g;
  zelvo::Log log(trt.console, trt.clock, g);
  zelvo::SharedState state(d, g, log);
  // Positions come from the device table, so the test holds if the swipe order changes.
  d.pos_ventana = zelvo::deviceType(zelvo::DeviceKind::Thermostat).position;
  d.idzelvo = "Z1";
  d.temperatura = "21";
  d.user = "ana";
  state.switchDeviceType(zelvo::deviceType(zelvo::DeviceKind::Meter));
  EXPECT_EQ(d.pos_ventana, zelvo::deviceType(zelvo::DeviceKind::Meter).position);
  EXPECT_FALSE(d.idzelvo);
  EXPECT_FALSE(d.temperatura);
  EXPECT_EQ(d.user, "ana") << "the account stays";
}

}  // namespace
