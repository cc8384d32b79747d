/*
 * Declares a Screen working on an App it does not own; the reference must stay valid for the
 * screen's whole life.
 */
#pragma once
// The thermostat screen (`funcionesprin`).
#include "shell/Screen.h"
#include <cstdint>

namespace zelvo {

class App;

class ThermostatScreen : public Screen {
 public:
  explicit ThermostatScreen(App& app);
  void escenaprincipal() override;
  void borrarescenaprincipal() override;
  void cargar_principal();
  void actualizavalorespantalla();

 private:
  App& app_;
};

}  // namespace zelvo
