#include "settings/SettingsScreen.h"
#include "app/App.h"

namespace zelvo {

SettingsScreen::SettingsScreen(App& app) : app_(app) {}

void SettingsScreen::escenaprincipal() {
}

void SettingsScreen::borrarescenaprincipal() {
}

}  // namespace zelvo
