#include "screens/statistics/StatisticsScreen.h"

#include <string>

#include "core/Palette.h"
#include "core/Widgets.h"
#include "shell/BottomBar.h"
#include "shell/Context.h"

namespace zelvo {

StatisticsScreen::StatisticsScreen(Context& ctx) : ctx_(ctx) {}

void StatisticsScreen::escenaprincipal() {
  ctx_.g.ventana = "estadisticas";
  rt::Scene& scene = ctx_.rt.scene;
  grupo_.remove();
  grupo_ = scene.group(scene.root());
  fondoConTitulo(scene, grupo_, ctx_.datos.zona ? "Estadisticas de " + *ctx_.datos.zona : std::string("Estadisticas"));
  ctx_.bar.escenaprincipal();
}

void StatisticsScreen::borrarescenaprincipal() { grupo_.remove(); }

}  // namespace zelvo
