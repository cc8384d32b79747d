#include "screens/programming/ProgrammingScreen.h"

#include <string>

#include "core/Palette.h"
#include "core/Widgets.h"
#include "shell/BottomBar.h"
#include "shell/Context.h"

namespace zelvo {

ProgrammingScreen::ProgrammingScreen(Context& ctx) : ctx_(ctx) {}

void ProgrammingScreen::escenaprincipal() {
  ctx_.g.ventana = "zelvo";
  rt::Scene& scene = ctx_.rt.scene;
  grupo_.remove();
  grupo_ = scene.group(scene.root());
  fondoConTitulo(scene, grupo_, ctx_.datos.zona ? "Programacion de " + *ctx_.datos.zona : std::string("Programacion"));
  ctx_.bar.escenaprincipal();
}

void ProgrammingScreen::borrarescenaprincipal() { grupo_.remove(); }

}  // namespace zelvo
