#include "provisioning/LinkDeviceScreen.h"
#include "app/App.h"

namespace zelvo {

LinkDeviceScreen::LinkDeviceScreen(App& app) : app_(app) {}

void LinkDeviceScreen::escenaprincipal() {
}

void LinkDeviceScreen::borrarescenaprincipal() {
}

}  // namespace zelvo
