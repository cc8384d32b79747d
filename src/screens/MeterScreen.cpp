/*
 * Keeps the App reference; the scene, load and refresh methods have empty bodies and draw nothing.
 */
#include "screens/MeterScreen.h"
#include "app/App.h"

namespace zelvo {

MeterScreen::MeterScreen(App& app) : app_(app) {}

void MeterScreen::escenaprincipal() {
}

void MeterScreen::borrarescenaprincipal() {
}

void MeterScreen::cargar_principal_medidor() {
}

void MeterScreen::actualizavalorespantalla_medidor() {
}

}  // namespace zelvo
