/*
 * Works out what a settings arrow does to a value and what text or picture path stands for the
 * result. The functions keep no state: the caller passes the current value in and stores what
 * comes back. Numeric fields stop at their limits, while themes and colours wrap around.
 */
#include "screens/settings/SettingsRules.h"

#include <algorithm>
#include <cmath>

#include "core/Format.h"

namespace zelvo::ajustes {

// A step that would pass a limit lands on it: tempmin 19.5 goes up to 20, and consumo 1980 goes up
// to 2000, not 2030.
double stepValue(Stepped field, double v, Step step) {
  switch (field) {
    case Stepped::histe:
      switch (step) {
        case Step::up:
          return v > 2 ? 3 : v + 1;
        case Step::down:
          return v < 1 ? 0 : v - 1;
        case Step::fineUp:
          return v > 2.9 ? 3 : v + 0.1;
        case Step::fineDown:
          // Rounding clears the binary residue of 0.1 steps: 0.3 - 0.1 is 0.19999999999999998 in a
          // double.
          return v < 0.1 ? 0 : roundHalfUp(v - 0.1, 1);
      }
      break;
    case Stepped::tempmin:
      switch (step) {
        case Step::up:
          return v > 19 ? 20 : v + 1;
        case Step::down:
          return v < 1 ? 0 : v - 1;
        case Step::fineUp:
          return v > 19.9 ? 20 : roundHalfUp(v + 0.1, 2);
        case Step::fineDown:
          return v < 0.1 ? 0 : roundHalfUp(v - 0.1, 2);
      }
      break;
    case Stepped::diferencial:
      switch (step) {
        case Step::up:
          return v > 4 ? 5 : v + 1;
        case Step::down:
          return v < -4 ? -5 : v - 1;
        case Step::fineUp:
          return v > 4.9 ? 5 : v + 0.1;
        case Step::fineDown:
          return v < -4.9 ? -5 : roundHalfUp(v - 0.1, 1);
      }
      break;
    case Stepped::consumo:
      switch (step) {
        case Step::up:
          return std::min(v + 50, 2000.0);
        case Step::down:
          return std::max(v - 50, 0.0);
        case Step::fineUp:
          return std::min(v + 25, 2000.0);
        case Step::fineDown:
          return std::max(v - 25, 0.0);
      }
      break;
  }
  return v;
}

std::string displayedValue(Stepped field, std::optional<double> value) {
  if (!value) return "";
  switch (field) {
    case Stepped::histe:
      return numberText(*value) + "º";
    case Stepped::tempmin:
    case Stepped::diferencial:
      return numberText(roundHalfUp(*value, 2)) + "º";
    case Stepped::consumo:
      return numberText(roundHalfUp(*value, 2));
  }
  return "";
}

// Choices count from 1. Going up, fondo runs 3, 4, 1; going down, color3 runs 3, 2, 10, so it
// reaches 1 only by wrapping upwards from 10.
double stepChoice(Chosen field, double v, Arrow arrow) {
  const double top = field == Chosen::fondo ? 4 : 10;
  if (arrow == Arrow::up) return v > top - 1 ? 1 : v + 1;
  // Colours 3 and 4 wrap from 2 (not from 1) down to 10.
  const double wrapBelow = field == Chosen::color3 || field == Chosen::color4 ? 3 : 2;
  return v < wrapBelow ? top : v - 1;
}

std::string choiceText(Chosen field, std::optional<double> value) {
  const bool isTheme = field == Chosen::fondo;
  // A missing, fractional or out-of-range value gives an empty path: 5 is valid for a colour but
  // not for fondo. NaN also ends here, since it differs from its own floor.
  if (!value || *value != std::floor(*value) || *value < 1 || *value > (isTheme ? 4 : 10)) return "";
  return std::string(isTheme ? "images/tema" : "images/color") + numberText(*value) + ".png";
}

}  // namespace zelvo::ajustes
