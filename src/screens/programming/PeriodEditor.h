#pragma once
// The period editor below the day view: start and end times in four fields with
// up and down buttons, the profile chosen with two arrows, "Atras" and
// "Confirmar". It refuses, with a notice, a day whose programme was not received
// (the rest of the day would be made up) and a period whose start is not before
// its end, and stays open; an accepted period goes to the screen, which sends it
// and rebuilds. It draws into the group it is opened in, so the screen's
// tear-down removes it.
#include <functional>
#include <string>

#include "runtime/Scene.h"
#include "screens/programming/EditorRules.h"

namespace zelvo {

struct Context;

class PeriodEditor {
 public:
  struct Actions {
    std::function<void(const Period&)> confirm;
    std::function<void()> back;
  };
  explicit PeriodEditor(Context& ctx);

  // Replaces an editor already open; `dia` (1-7) is the day the period goes into.
  void open(rt::Obj parent, int dia, const Period& period, const std::string& unidad, Actions actions);
  void close();
  bool isOpen() const { return bool(group_); }
  const Period& period() const { return period_; }

  static constexpr float kTop = 528;  // header line
  static constexpr float kUpY = 600, kFieldsY = 655, kDownY = 770;
  static constexpr float kButtonsX = 30, kFieldW = 165;
  static constexpr float kProfileTop = 842, kArrowsY = 884;
  static constexpr float kActionsY = 1012;

 private:
  void drawFields();
  void drawProfile();
  bool onButton(const rt::TouchEvent& e, const std::function<void()>& onChange);

  Context& ctx_;
  int dia_ = 1;
  Period period_;
  std::string unidad_;
  Actions actions_;
  rt::Obj group_, fieldsGroup_, profileButton_;
};

}  // namespace zelvo
