/*
 * Builds the programming screen in one group, titled with the selected zone when there is one, and
 * removes that group on tear-down.
 */
#include "programming/ProgrammingScreen.h"

#include <string>

#include "app/App.h"
#include "shell/BottomBar.h"
#include "shell/Palette.h"
#include "shell/Widgets.h"

namespace zelvo {

ProgrammingScreen::ProgrammingScreen(App& app) : app_(app) {}

void ProgrammingScreen::escenaprincipal() {
  app_.g.ventana = "zelvo";
  rt::Scene& scene = app_.rt.scene;
  // Removing the old group first lets a rebuild replace the screen instead of stacking a second
  // copy.
  grupo_.remove();
  grupo_ = scene.group(scene.root());
  fondoConTitulo(scene, grupo_, app_.datos.zona ? "Programacion de " + *app_.datos.zona : std::string("Programacion"));
  app_.funcionesbotonesinferiores->escenaprincipal();
}

void ProgrammingScreen::borrarescenaprincipal() { grupo_.remove(); }

}  // namespace zelvo
