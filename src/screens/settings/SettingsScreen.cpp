#include "screens/settings/SettingsScreen.h"

#include <string>

#include "core/Palette.h"
#include "core/Widgets.h"
#include "shell/BottomBar.h"
#include "shell/Context.h"

namespace zelvo {

SettingsScreen::SettingsScreen(Context& ctx) : ctx_(ctx) {}

void SettingsScreen::escenaprincipal() {
  ctx_.g.ventana = "ajustes";
  rt::Scene& scene = ctx_.rt.scene;
  grupo_.remove();
  grupo_ = scene.group(scene.root());
  fondoConTitulo(scene, grupo_, ctx_.datos.zona ? "Ajustes de " + *ctx_.datos.zona : std::string("Ajustes"));
  ctx_.bar.escenaprincipal();
}

void SettingsScreen::borrarescenaprincipal() { grupo_.remove(); }

}  // namespace zelvo
