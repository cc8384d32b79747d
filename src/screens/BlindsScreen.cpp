#include "screens/BlindsScreen.h"
#include "app/App.h"

namespace zelvo {

BlindsScreen::BlindsScreen(App& app) : app_(app) {}

void BlindsScreen::escenaprincipal() {
}

void BlindsScreen::borrarescenaprincipal() {
}

void BlindsScreen::cargar_principal_persi() {
}

void BlindsScreen::actualizavalorespantalla_persi() {
}

}  // namespace zelvo
