#pragma once
// The weekly programming screen (`funcioneszelvo`, `ventana` "zelvo"). It does not
// poll the device: a data check waits for what the device screens' polling left in
// the shared state, then the programme is fetched (with a retry until the first
// good reply) and the week is redrawn every 4 s from the shared tables as they
// stand. Three views: the week (seven rows of profile runs and an action bar to
// clear, duplicate a day and edit the profiles), one day as bars with the period
// editor below, and the profile editor. A day the programme reply did not carry
// whole is shown as not received, and no period is written into it. Every change
// goes to the service and rebuilds the screen, which returns to the week.
// Duplicate mode and its origin outlive the screen's builds.
#include <optional>
#include <string>

#include "core/Screen.h"
#include "runtime/Scene.h"
#include "runtime/Timers.h"
#include "screens/programming/PeriodEditor.h"
#include "screens/programming/ProfileEditor.h"

namespace zelvo {

struct Context;

class ProgrammingScreen : public Screen {
 public:
  explicit ProgrammingScreen(Context& ctx);
  void escenaprincipal() override;
  void borrarescenaprincipal() override;
  // Draws the week and the action bar; only in state "normal" (0 is the only argument).
  void presentar_graficas_7dias(int all);
  // Draws the day view of day `d` (1-7).
  void graficadia(int d);

  // "normal", "bloquedia" or "perfil".
  const std::string& currentState() const { return estado_actual_; }
  std::optional<int> ndia() const { return ndia_; }
  bool copying() const { return copying_; }
  std::optional<int> copySource() const { return copySource_; }

 private:
  void rebuild();
  void checkData();
  void refresh();
  void fetchProgramme();
  void drawTitle();
  void drawActionBar();
  void drawDeviceRow(int day);
  bool onDayTouched(int day, const rt::TouchEvent& e);
  void openPeriodEditor(const Period& period);
  void openProfileEditor();
  void confirmClear();
  bool dataReady() const;
  // Whether the selected type has a fixed programme mode rather than its `calref`.
  static bool fixedProgramme(const Datos& d);

  Context& ctx_;
  std::string estado_actual_ = "normal";
  std::string unidad_ = "º";
  std::optional<int> ndia_;
  // Survive rebuilds and leaving the screen.
  bool copying_ = false;
  std::optional<int> copySource_;

  rt::Obj group_, title_, week_, actions_, dia_, noData_;
  PeriodEditor periodEditor_;
  ProfileEditor profileEditor_;

  rt::Timer checkTimer_;    // data check, 200 ms
  rt::Timer firstDraw_;     // one-shot 700 ms
  rt::Timer refreshTimer_;  // week refresh, 4000 ms
  rt::Timer retry_;         // fetch start (100 ms) then retry (3500 ms), one handle
  rt::Timer clearTimer_;    // clear confirmation, 1000 ms
};

}  // namespace zelvo
