/*
 * Declares a Screen bound to an App by reference, so the App has to outlive it; a forward
 * declaration is enough here.
 */
#pragma once
// The blinds controller screen (`funcionespersi`).
#include "shell/Screen.h"
#include <cstdint>

namespace zelvo {

class App;

class BlindsScreen : public Screen {
 public:
  explicit BlindsScreen(App& app);
  void escenaprincipal() override;
  void borrarescenaprincipal() override;
  void cargar_principal_persi();
  void actualizavalorespantalla_persi();

 private:
  App& app_;
};

}  // namespace zelvo
