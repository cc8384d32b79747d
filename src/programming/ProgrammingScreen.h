#pragma once
// The weekly programming screen (`funcioneszelvo`): for now its background, title
// and the bottom bar.
#include "runtime/Scene.h"
#include "shell/Screen.h"

namespace zelvo {

class App;

class ProgrammingScreen : public Screen {
 public:
  explicit ProgrammingScreen(App& app);
  void escenaprincipal() override;
  void borrarescenaprincipal() override;

 private:
  App& app_;
  rt::Obj grupo_;
};

}  // namespace zelvo
