#pragma once
// The statistics screen (`funcionesestadisticas`): for now its background, title
// and the bottom bar.
#include "runtime/Scene.h"
#include "shell/Screen.h"

namespace zelvo {

class App;

class StatisticsScreen : public Screen {
 public:
  explicit StatisticsScreen(App& app);
  void escenaprincipal() override;
  void borrarescenaprincipal() override;

 private:
  App& app_;
  rt::Obj grupo_;
};

}  // namespace zelvo
