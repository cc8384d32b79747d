#pragma once
// The rules of the settings screen's steppers and selectors: how each touch zone
// moves a value, with its clamps, rounding and wraps, and how the value is shown.
// Pure functions of their arguments; a missing value steps from 0 and shows blank.
#include <optional>
#include <string>

#include "service/DeviceSettings.h"

namespace zelvo::ajustes {

// The four zones of a stepper, left to right.
enum class Step { fineDown, down, up, fineUp };

// The stepped values: `histe`, `tempmin`, `diferencial`, and the meter's monthly
// target `tempsel` in kW.
using Stepped = SteppedSetting;

double stepValue(Stepped field, double value, Step step);

// The value as the block shows it ("0.3º", "19.95º", "300"); "" for a missing one.
// The meter's "KW" is drawn beside it.
std::string displayedValue(Stepped field, std::optional<double> value);

// The two arrows of a selector.
enum class Arrow { down, up };

// The chosen values: display colours 1 to 4 (1 to 10) and the theme (1 to 4).
using Chosen = ChosenSetting;

double stepChoice(Chosen field, double value, Arrow arrow);

// "images/color<n>.png" or "images/tema<n>.png"; "" when the value has no swatch.
std::string choiceText(Chosen field, std::optional<double> value);

}  // namespace zelvo::ajustes
