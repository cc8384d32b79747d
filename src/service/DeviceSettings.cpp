/*
 * Reads and edits the device settings held in Datos. Three helpers turn a setting's enumerator
 * into a pointer to the Datos member that holds it, so a getter and its setter reach the same
 * field. The class methods run the free functions on core_.datos; nothing is sent from here, and
 * only storeNotifications touches the preferences.
 */
#include "service/DeviceSettings.h"

#include "core/Core.h"
#include "core/Format.h"

namespace zelvo {

namespace {

// The text field of a stepped value; none for the meter's target, a number.
Text Datos::*steppedText(SteppedSetting field) {
  switch (field) {
    case SteppedSetting::histe:
      return &Datos::histe;
    case SteppedSetting::tempmin:
      return &Datos::tempmin;
    case SteppedSetting::diferencial:
      return &Datos::diferencial;
    case SteppedSetting::consumo:
      break;
  }
  return nullptr;
}

// An enumerator without a case of its own ends at `fondo`, so a new colour needs its case here.
Text Datos::*chosenText(ChosenSetting field) {
  switch (field) {
    case ChosenSetting::color1:
      return &Datos::color1;
    case ChosenSetting::color2:
      return &Datos::color2;
    case ChosenSetting::color3:
      return &Datos::color3;
    case ChosenSetting::color4:
      return &Datos::color4;
    case ChosenSetting::fondo:
      break;
  }
  return &Datos::fondo;
}

Text Datos::*switchText(SwitchSetting field) {
  switch (field) {
    case SwitchSetting::atenuar:
      return &Datos::atenuar;
    case SwitchSetting::botonbloqueo:
      return &Datos::botonbloqueo;
    case SwitchSetting::activar_notificacion:
      break;
  }
  return &Datos::activar_notificacion;
}

}  // namespace

std::optional<double> steppedValue(const Datos& d, SteppedSetting field) {
  if (Text Datos::*text = steppedText(field)) return parseNumber(d.*text);
  return d.tempsel;
}

// The meter's target goes to text and back, so it equals the number shown; the dereference relies
// on parseNumber reading whatever numberText writes.
void setSteppedValue(Datos& d, SteppedSetting field, double value) {
  if (Text Datos::*text = steppedText(field))
    d.*text = numberText(value);
  else
    d.tempsel = *parseNumber(numberText(value));
}

const Text& chosenValue(const Datos& d, ChosenSetting field) { return d.*chosenText(field); }

void setChosenValue(Datos& d, ChosenSetting field, double value) { d.*chosenText(field) = numberText(value); }

const Text& switchValue(const Datos& d, SwitchSetting field) { return d.*switchText(field); }

void flipSwitch(Datos& d, SwitchSetting field) {
  // An unset switch is not equal to "SI", so its first flip turns it on.
  Text& f = d.*switchText(field);
  f = f == "SI" ? "NO" : "SI";
}

void flipHeatCool(Datos& d) { d.calref = d.calref == "C" ? "R" : "C"; }

void storeNotifications(Datos& d, rt::Preferences& prefs) {
  // Must come before the read below, which would otherwise bring back the older stored value and
  // lose the edit.
  prefs.set("app", "notify_enc", d.activar_notificacion.value_or("NO"));
  d.activar_notificacion = prefs.get("app", "notify_enc");
}

void resetActivation(Datos& d) { d.boton_act = "NO"; }

bool startActivation(Datos& d) {
  // Only an exact "NO" passes, so a second call before resetActivation returns false.
  if (d.boton_act != "NO") return false;
  d.boton_act = "SI";
  return true;
}

// `zelvo::` is needed: inside the class the plain name finds the method itself, not the free
// function.
void DeviceSettings::setSteppedValue(SteppedSetting field, double value) {
  zelvo::setSteppedValue(core_.datos, field, value);
}
void DeviceSettings::setChosenValue(ChosenSetting field, double value) {
  zelvo::setChosenValue(core_.datos, field, value);
}
void DeviceSettings::flipSwitch(SwitchSetting field) { zelvo::flipSwitch(core_.datos, field); }
void DeviceSettings::flipHeatCool() { zelvo::flipHeatCool(core_.datos); }
void DeviceSettings::storeNotifications() { zelvo::storeNotifications(core_.datos, core_.rt.prefs); }
void DeviceSettings::resetActivation() { zelvo::resetActivation(core_.datos); }
bool DeviceSettings::startActivation() { return zelvo::startActivation(core_.datos); }

}  // namespace zelvo
