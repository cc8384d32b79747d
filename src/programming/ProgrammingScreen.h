#pragma once
// The weekly programming screen (`funcioneszelvo`).
#include "shell/Screen.h"
#include <cstdint>

namespace zelvo {

class App;

class ProgrammingScreen : public Screen {
 public:
  explicit ProgrammingScreen(App& app);
  void escenaprincipal() override;
  void borrarescenaprincipal() override;

 private:
  App& app_;
};

}  // namespace zelvo
