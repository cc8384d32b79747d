/*
 * Keeps the App reference; its scene, load and refresh methods have empty bodies, so calling them
 * changes nothing.
 */
#include "screens/ThermostatScreen.h"
#include "app/App.h"

namespace zelvo {

ThermostatScreen::ThermostatScreen(App& app) : app_(app) {}

void ThermostatScreen::escenaprincipal() {
}

void ThermostatScreen::borrarescenaprincipal() {
}

void ThermostatScreen::cargar_principal() {
}

void ThermostatScreen::actualizavalorespantalla() {
}

}  // namespace zelvo
