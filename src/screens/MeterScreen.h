/*
 * Declares a Screen that holds its App by reference, not ownership, so the App must live longer
 * than the screen.
 */
#pragma once
// The current meter screen (`funcionesmedidor`).
#include "shell/Screen.h"
#include <cstdint>

namespace zelvo {

class App;

class MeterScreen : public Screen {
 public:
  explicit MeterScreen(App& app);
  void escenaprincipal() override;
  void borrarescenaprincipal() override;
  void cargar_principal_medidor();
  void actualizavalorespantalla_medidor();

 private:
  App& app_;
};

}  // namespace zelvo
