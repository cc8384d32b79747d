/*
 * Builds the settings screen as one group under the scene root and then has the bottom bar built;
 * the title names the zone when one is set.
 */
#include "settings/SettingsScreen.h"

#include <string>

#include "app/App.h"
#include "shell/BottomBar.h"
#include "shell/Palette.h"
#include "shell/Widgets.h"

namespace zelvo {

SettingsScreen::SettingsScreen(App& app) : app_(app) {}

void SettingsScreen::escenaprincipal() {
  app_.g.ventana = "ajustes";
  rt::Scene& scene = app_.rt.scene;
  // A repeated build would otherwise leave the earlier background and title in the scene.
  grupo_.remove();
  grupo_ = scene.group(scene.root());
  fondoConTitulo(scene, grupo_, app_.datos.zona ? "Ajustes de " + *app_.datos.zona : std::string("Ajustes"));
  app_.funcionesbotonesinferiores->escenaprincipal();
}

void SettingsScreen::borrarescenaprincipal() { grupo_.remove(); }

}  // namespace zelvo
