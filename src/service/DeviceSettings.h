#pragma once
// The selected device's settings in `datos` as the settings screen edits them,
// before one of its sends takes them: the stepped numbers, the chosen colours and
// theme, the switches, heating or cooling, and the switch that starts the
// activation of new devices. A status reply may replace them meanwhile, as it
// replaces every field of its record.
#include <optional>

#include "core/Datos.h"
#include "runtime/Platform.h"

namespace zelvo {

// The stepped values: `histe`, `tempmin`, `diferencial`, and the meter's monthly
// target `tempsel` in kW.
enum class SteppedSetting { histe, tempmin, diferencial, consumo };
std::optional<double> steppedValue(const Datos& d, SteppedSetting field);
// Kept in the number form they are shown and sent in, so repeated steps of a
// tenth never pile up binary remainders.
void setSteppedValue(Datos& d, SteppedSetting field, double value);

// The chosen values: display colours 1 to 4 and the theme, as number texts.
enum class ChosenSetting { color1, color2, color3, color4, fondo };
const Text& chosenValue(const Datos& d, ChosenSetting field);
void setChosenValue(Datos& d, ChosenSetting field, double value);

// The switches, "SI" or "NO": night mode, button lock, notifications.
enum class SwitchSetting { atenuar, botonbloqueo, activar_notificacion };
const Text& switchValue(const Datos& d, SwitchSetting field);
// "SI" becomes "NO" and anything else "SI".
void flipSwitch(Datos& d, SwitchSetting field);

// `calref`: heating ("C") becomes cooling ("R"), and anything else heating.
void flipHeatCool(Datos& d);

// The notifications switch as it stands stored as "notify_enc" ("NO" when unset)
// and read back, so that `activar_notificacion` holds what the preferences hold.
void storeNotifications(Datos& d, rt::Preferences& prefs);

// The activation switch (`boton_act`) is off.
void resetActivation(Datos& d);
// Turns the activation switch on; false, and nothing changes, when it was not off.
bool startActivation(Datos& d);

struct Core;

// The same edits, as the settings screen makes them: on the app's `datos` and
// preferences.
class DeviceSettings {
 public:
  explicit DeviceSettings(Core& core) : core_(core) {}
  void setSteppedValue(SteppedSetting field, double value);
  void setChosenValue(ChosenSetting field, double value);
  void flipSwitch(SwitchSetting field);
  void flipHeatCool();
  void storeNotifications();
  void resetActivation();
  bool startActivation();

 private:
  Core& core_;
};

}  // namespace zelvo
