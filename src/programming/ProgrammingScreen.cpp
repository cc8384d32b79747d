#include "programming/ProgrammingScreen.h"
#include "app/App.h"

namespace zelvo {

ProgrammingScreen::ProgrammingScreen(App& app) : app_(app) {}

void ProgrammingScreen::escenaprincipal() {
}

void ProgrammingScreen::borrarescenaprincipal() {
}

}  // namespace zelvo
