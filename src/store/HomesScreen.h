#pragma once
// The homes screen (`funcionesusuarios`): add, choose and delete homes.
#include "shell/Screen.h"
#include <cstdint>

namespace zelvo {

class App;

class HomesScreen : public Screen {
 public:
  explicit HomesScreen(App& app);
  void escenaprincipal() override;
  void borrarescenaprincipal() override;

 private:
  App& app_;
};

}  // namespace zelvo
