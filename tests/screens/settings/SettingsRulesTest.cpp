// The steppers' and selectors' rules: clamps, rounding, wraps and the shown form.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/Format.h"
#include "screens/settings/SettingsRules.h"

namespace zelvo::ajustes {
namespace {

// Names the field in failure messages. The switch has no default, so a compiler can warn about an
// enumerator that was left out.
const char* name(Stepped f) {
  switch (f) {
    case Stepped::histe:
      return "histe";
    case Stepped::tempmin:
      return "tempmin";
    case Stepped::diferencial:
      return "diferencial";
    case Stepped::consumo:
      return "consumo";
  }
  // Reached only by a value outside the enumerators; it also gives every path a return.
  return "?";
}

// Overload picked by the argument's type, so a message can call name() on field and step alike.
// The words differ from the enumerators: fineDown prints as "menosmin".
const char* name(Step s) {
  switch (s) {
    case Step::fineDown:
      return "menosmin";
    case Step::down:
      return "menos";
    case Step::up:
      return "mas";
    case Step::fineUp:
      return "masmin";
  }
  return "?";
}

// Each row is one press. The temperature fields move by 1, or 0.1 for the fine steps; consumption
// moves by 50, or 25. The result is rounded and held inside the field's range: hysteresis 2.5 + 1
// = 3.5 gives 3, and 7.125 + 0.1 = 7.225 gives 7.23 for the minimum, which keeps hundredths.
TEST(SettingsRules, StepperClampsAndRounding) {
  struct Case {
    Stepped field;
    double from;
    Step step;
    double to;
  } cases[] = {
      // Hysteresis, 0 to 3.
      {Stepped::histe, 2.5, Step::up, 3},
      {Stepped::histe, 2, Step::up, 3},
      {Stepped::histe, 1.5, Step::up, 2.5},
      {Stepped::histe, 0.5, Step::down, 0},
      {Stepped::histe, 1, Step::down, 0},
      {Stepped::histe, 2.5, Step::down, 1.5},
      {Stepped::histe, 2.95, Step::fineUp, 3},
      {Stepped::histe, 2.9, Step::fineUp, 3},
      {Stepped::histe, 0.5, Step::fineUp, 0.6},
      {Stepped::histe, 0.05, Step::fineDown, 0},
      {Stepped::histe, 0.1, Step::fineDown, 0},
      {Stepped::histe, 0.36, Step::fineDown, 0.3},  // rounded to a tenth
      {Stepped::histe, 0.25, Step::fineDown, 0.2},  // 0.15 rounds half up
      // Anti-frost minimum, 0 to 20.
      {Stepped::tempmin, 19.5, Step::up, 20},
      {Stepped::tempmin, 19, Step::up, 20},
      {Stepped::tempmin, 7, Step::up, 8},
      {Stepped::tempmin, 0.5, Step::down, 0},
      {Stepped::tempmin, 7, Step::down, 6},
      {Stepped::tempmin, 19.95, Step::fineUp, 20},
      {Stepped::tempmin, 7.125, Step::fineUp, 7.23},  // rounded to a hundredth
      {Stepped::tempmin, 0.05, Step::fineDown, 0},
      {Stepped::tempmin, 7.125, Step::fineDown, 7.03},
      // Differential, −5 to 5.
      {Stepped::diferencial, 4.5, Step::up, 5},
      {Stepped::diferencial, 4, Step::up, 5},
      {Stepped::diferencial, -4.5, Step::down, -5},
      {Stepped::diferencial, -4, Step::down, -5},
      {Stepped::diferencial, 1, Step::down, 0},
      {Stepped::diferencial, 4.95, Step::fineUp, 5},
      {Stepped::diferencial, -4.95, Step::fineDown, -5},
      {Stepped::diferencial, -4.9, Step::fineDown, -5},
      {Stepped::diferencial, 0, Step::fineDown, -0.1},
      {Stepped::diferencial, -0.04, Step::fineDown, -0.1},  // rounded to a tenth
      // Monthly consumption target, 0 to 2000.
      {Stepped::consumo, 1975, Step::up, 2000},
      {Stepped::consumo, 300, Step::up, 350},
      {Stepped::consumo, 10, Step::fineDown, 0},
      {Stepped::consumo, 30, Step::down, 0},
      {Stepped::consumo, 1990, Step::fineUp, 2000},
      {Stepped::consumo, 300, Step::fineDown, 275},
  };
  // The tolerance forgives the binary error of a decimal such as 0.6, yet is far below the
  // smallest rounding step, so an unrounded result still fails.
  for (const Case& c : cases)
    EXPECT_NEAR(stepValue(c.field, c.from, c.step), c.to, 1e-12)
        << name(c.field) << " " << c.from << " " << name(c.step);
}

// At most two decimals are shown, without trailing zeros, and the degree sign goes on temperatures
// but not on consumption. The sum 0.1 + 0.1 + 0.1 is slightly above 0.3 as a double and must not
// show its tail. 1.005 is stored slightly below its decimal value, so rounding the bare double
// would give 1 and not 1.01.
TEST(SettingsRules, ValuesShownInTheShortestNumberForm) {
  struct Case {
    Stepped field;
    std::optional<double> value;
    std::string shown;
  } cases[] = {
      {Stepped::histe, 0.1 + 0.1 + 0.1, "0.3º"},
      {Stepped::histe, 3, "3º"},
      {Stepped::tempmin, 19.954, "19.95º"},
      {Stepped::tempmin, 7, "7º"},
      {Stepped::diferencial, -0.1, "-0.1º"},
      {Stepped::diferencial, 1.005, "1.01º"},
      {Stepped::consumo, 375, "375"},
      {Stepped::consumo, 12.345, "12.35"},
      // A missing value shows blank, never "nan".
      {Stepped::histe, std::nullopt, ""},
      {Stepped::tempmin, std::nullopt, ""},
      {Stepped::consumo, std::nullopt, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(displayedValue(c.field, c.value), c.shown) << name(c.field);
}

TEST(SettingsRules, TenthStepsFromAHysteresisOfATenth) {
  // Kept as the screen keeps them: in their shown form after every step.
  double v = 0.1;
  // Going through text after each step drops the binary error before the next one adds to it. The
  // result of parseNumber is dereferenced unchecked, so numberText must give a form it can read.
  for (int i = 0; i < 2; ++i) v = *parseNumber(numberText(stepValue(Stepped::histe, v, Step::fineUp)));
  EXPECT_EQ(numberText(v), "0.3");
  // 27 tenths from 0.3 land exactly on the upper limit of 3; a step lost to rounding would leave
  // 2.9.
  for (int i = 0; i < 27; ++i) v = *parseNumber(numberText(stepValue(Stepped::histe, v, Step::fineUp)));
  EXPECT_EQ(numberText(v), "3");
}

// Colours run from 1 to 10 and themes from 1 to 4, and a step past either end comes out at the
// other. From 0, up gives 1, while down falls below the range and wraps to the top.
TEST(SettingsRules, SelectorWraps) {
  struct Case {
    Chosen field;
    double from;
    Arrow arrow;
    double to;
  } cases[] = {
      {Chosen::color1, 10, Arrow::up, 1},
      {Chosen::color1, 9, Arrow::up, 10},
      {Chosen::color1, 1, Arrow::down, 10},
      {Chosen::color1, 2, Arrow::down, 1},
      {Chosen::color2, 1, Arrow::down, 10},
      {Chosen::color2, 5, Arrow::up, 6},
      // Colours 3 and 4 step down from 2 straight to 10.
      {Chosen::color3, 2, Arrow::down, 10},
      {Chosen::color3, 3, Arrow::down, 2},
      {Chosen::color3, 1, Arrow::down, 10},
      {Chosen::color4, 2, Arrow::down, 10},
      {Chosen::color4, 10, Arrow::up, 1},
      {Chosen::color4, 1, Arrow::up, 2},
      // Theme 1 to 4.
      {Chosen::fondo, 1, Arrow::down, 4},
      {Chosen::fondo, 4, Arrow::up, 1},
      {Chosen::fondo, 3, Arrow::up, 4},
      {Chosen::fondo, 2, Arrow::down, 1},
      // A missing value steps from 0.
      {Chosen::color1, 0, Arrow::up, 1},
      {Chosen::fondo, 0, Arrow::down, 4},
  };
  // Scoped enumerations have no stream output, so field and arrow are printed as numbers.
  for (const Case& c : cases)
    EXPECT_EQ(stepChoice(c.field, c.from, c.arrow), c.to) << int(c.field) << " " << c.from << " " << int(c.arrow);
}

TEST(SettingsRules, Swatches) {
  EXPECT_EQ(choiceText(Chosen::color1, 10), "images/color10.png");
  EXPECT_EQ(choiceText(Chosen::color4, 1), "images/color1.png");
  EXPECT_EQ(choiceText(Chosen::fondo, 4), "images/tema4.png");
  // No value, 0, a number past the last colour and a fraction all give an empty path, so no
  // picture is named that does not belong to a choice.
  for (std::optional<double> none :
       {std::optional<double>(), std::optional<double>(0), std::optional<double>(11), std::optional<double>(2.5)})
    EXPECT_EQ(choiceText(Chosen::color2, none), "");
  // 5 is a valid colour but lies past the last theme, so the limit has to depend on the field.
  EXPECT_EQ(choiceText(Chosen::fondo, 5), "");
}

}  // namespace
}  // namespace zelvo::ajustes
