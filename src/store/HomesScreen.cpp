/*
 * Ties the homes screen to an `App` that must outlive it.
 */
#include "store/HomesScreen.h"
#include "app/App.h"

namespace zelvo {

HomesScreen::HomesScreen(App& app) : app_(app) {}

void HomesScreen::escenaprincipal() {
}

void HomesScreen::borrarescenaprincipal() {
}

}  // namespace zelvo
