/*
 * Checks the functions that edit the settings held in Datos: stepped numbers, chosen values,
 * two-state switches, the heat/cool choice, the stored notification choice and the activation
 * switch. An enum value selects the field, so a wrong mapping would quietly change another
 * setting; the first test looks for that by checking the other fields after each edit. Most
 * settings are kept as optional text, and an unset one is a state of its own that several
 * functions treat differently from off.
 */
#include <gtest/gtest.h>

#include "runtime/fake/MemoryPreferences.h"
#include "service/DeviceSettings.h"

namespace zelvo {
namespace {

// Every edit reaches its own field and no other.
TEST(DeviceSettings, EachEditReachesItsOwnField) {
  struct Case {
    const char* name;
    std::function<void(Datos&)> edit;
    // A pointer to member lets one loop check whichever field a case names. `tempsel` holds a
    // number rather than a Text, so it needs its own branch.
    Text Datos::*field;  // nullptr: `tempsel`
    const char* expected;
  };
  // In doubles 0.1 + 0.2 comes out slightly above 0.3, so the expected "0.3" shows that a stepped
  // value is rounded before it is stored. Without that, repeated steps would pile up stray
  // decimals.
  const Case cases[] = {
      {"histe", [](Datos& d) { setSteppedValue(d, SteppedSetting::histe, 0.1 + 0.2); }, &Datos::histe, "0.3"},
      {"tempmin", [](Datos& d) { setSteppedValue(d, SteppedSetting::tempmin, 7); }, &Datos::tempmin, "7"},
      {"diferencial", [](Datos& d) { setSteppedValue(d, SteppedSetting::diferencial, 1.5); }, &Datos::diferencial,
       "1.5"},
      {"consumo", [](Datos& d) { setSteppedValue(d, SteppedSetting::consumo, 300.1 + 0.2); }, nullptr, "300.3"},
      {"color1", [](Datos& d) { setChosenValue(d, ChosenSetting::color1, 4); }, &Datos::color1, "4"},
      {"color2", [](Datos& d) { setChosenValue(d, ChosenSetting::color2, 5); }, &Datos::color2, "5"},
      {"color3", [](Datos& d) { setChosenValue(d, ChosenSetting::color3, 6); }, &Datos::color3, "6"},
      {"color4", [](Datos& d) { setChosenValue(d, ChosenSetting::color4, 7); }, &Datos::color4, "7"},
      {"fondo", [](Datos& d) { setChosenValue(d, ChosenSetting::fondo, 2); }, &Datos::fondo, "2"},
      {"atenuar", [](Datos& d) { flipSwitch(d, SwitchSetting::atenuar); }, &Datos::atenuar, "SI"},
      {"botonbloqueo", [](Datos& d) { flipSwitch(d, SwitchSetting::botonbloqueo); }, &Datos::botonbloqueo, "SI"},
      {"activar_notificacion", [](Datos& d) { flipSwitch(d, SwitchSetting::activar_notificacion); },
       &Datos::activar_notificacion, "SI"},
      {"calref", [](Datos& d) { flipHeatCool(d); }, &Datos::calref, "C"},
  };
  // The fields searched for stray writes. A new text setting has to be added here too, or a write
  // to it by mistake goes unnoticed.
  const std::vector<Text Datos::*> all = {&Datos::histe,        &Datos::tempmin, &Datos::diferencial,
                                          &Datos::color1,       &Datos::color2,  &Datos::color3,
                                          &Datos::color4,       &Datos::fondo,   &Datos::atenuar,
                                          &Datos::botonbloqueo, &Datos::calref,  &Datos::activar_notificacion};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh object for each case, so the fields start unset and anything found set was written
    // by this edit.
    Datos d;
    c.edit(d);
    if (c.field) {
      EXPECT_EQ(d.*c.field, c.expected);
      EXPECT_FALSE(d.tempsel);
    } else {
      ASSERT_TRUE(d.tempsel);
      // Exact equality works because the rounded value is the double nearest to 300.3, the same
      // one the literal gives.
      EXPECT_EQ(*d.tempsel, 300.3);
    }
    // For the `tempsel` case `c.field` is null and differs from each entry, so the whole list has
    // to be unset.
    for (Text Datos::*other : all)
      if (other != c.field) EXPECT_FALSE(d.*other);
  }
}

// An unset number reads as absent, not as zero. `histe` is stored as text and read back as a
// number, while `consumo` goes through `tempsel`; the caller sees no difference.
TEST(DeviceSettings, ReadsGiveWhatTheEditsWrote) {
  Datos d;
  EXPECT_FALSE(steppedValue(d, SteppedSetting::histe));
  setSteppedValue(d, SteppedSetting::histe, 0.5);
  setSteppedValue(d, SteppedSetting::consumo, 250);
  EXPECT_EQ(steppedValue(d, SteppedSetting::histe), 0.5);
  EXPECT_EQ(steppedValue(d, SteppedSetting::consumo), 250);
  setChosenValue(d, ChosenSetting::color3, 3);
  EXPECT_EQ(chosenValue(d, ChosenSetting::color3), "3");
  // Written directly, so the read is checked without relying on flipSwitch.
  d.botonbloqueo = "SI";
  EXPECT_EQ(switchValue(d, SwitchSetting::botonbloqueo), "SI");
}

TEST(DeviceSettings, SwitchesTurnOver) {
  // An unset switch counts as off, so its first flip gives "SI". For heat and cool only "C" turns
  // into "R"; other text, such as "x", becomes "C", so one flip always lands on a valid letter.
  struct Case {
    Text before, after;
  } switches[] = {{"SI", "NO"}, {"NO", "SI"}, {std::nullopt, "SI"}}, heatCool[] = {{"C", "R"}, {"R", "C"}, {"x", "C"}};
  for (const Case& c : switches) {
    Datos d;
    d.atenuar = c.before;
    flipSwitch(d, SwitchSetting::atenuar);
    EXPECT_EQ(d.atenuar, c.after) << c.before.value_or("(none)");
  }
  for (const Case& c : heatCool) {
    Datos d;
    d.calref = c.before;
    flipHeatCool(d);
    EXPECT_EQ(d.calref, c.after) << c.before.value_or("(none)");
  }
}

TEST(DeviceSettings, NotificationsAreStoredAndReadBack) {
  rt::MemoryPreferences prefs;
  Datos d;
  // Storing also writes the default back into the field, so what is held in memory and what is in
  // the preferences agree afterwards.
  storeNotifications(d, prefs);
  EXPECT_EQ(prefs.get("app", "notify_enc"), "NO") << "unset is stored as off";
  EXPECT_EQ(d.activar_notificacion, "NO");
  d.activar_notificacion = "SI";
  storeNotifications(d, prefs);
  EXPECT_EQ(prefs.get("app", "notify_enc"), "SI");
  EXPECT_EQ(d.activar_notificacion, "SI");
}

// Three states count here: unset, off and on. startActivation returns true only for off and then
// sets "SI"; from the other two it returns false and changes nothing. After one resetActivation it
// therefore succeeds once, however often it is called.
TEST(DeviceSettings, ActivationStartsOnlyFromOff) {
  Datos d;
  EXPECT_FALSE(startActivation(d)) << "the switch is not drawn yet";
  EXPECT_FALSE(d.boton_act);
  resetActivation(d);
  EXPECT_TRUE(startActivation(d));
  EXPECT_EQ(d.boton_act, "SI");
  EXPECT_FALSE(startActivation(d)) << "already on";
  EXPECT_EQ(d.boton_act, "SI");
}

}  // namespace
}  // namespace zelvo
