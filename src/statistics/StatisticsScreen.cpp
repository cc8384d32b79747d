/*
 * Builds the statistics background and title in one group, so that removing it clears both.
 */
#include "statistics/StatisticsScreen.h"

#include <string>

#include "app/App.h"
#include "shell/BottomBar.h"
#include "shell/Palette.h"
#include "shell/Widgets.h"

namespace zelvo {

StatisticsScreen::StatisticsScreen(App& app) : app_(app) {}

void StatisticsScreen::escenaprincipal() {
  app_.g.ventana = "estadisticas";
  rt::Scene& scene = app_.rt.scene;
  // Dropped before the rebuild, otherwise a repeated call would leave the earlier group on the
  // canvas root.
  grupo_.remove();
  grupo_ = scene.group(scene.root());
  fondoConTitulo(scene, grupo_, app_.datos.zona ? "Estadisticas de " + *app_.datos.zona : std::string("Estadisticas"));
  app_.funcionesbotonesinferiores->escenaprincipal();
}

void StatisticsScreen::borrarescenaprincipal() { grupo_.remove(); }

}  // namespace zelvo
