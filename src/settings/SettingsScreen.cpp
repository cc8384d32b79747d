#include "settings/SettingsScreen.h"

#include <string>

#include "app/App.h"
#include "shell/BottomBar.h"
#include "shell/Palette.h"

namespace zelvo {

SettingsScreen::SettingsScreen(App& app) : app_(app) {}

void SettingsScreen::escenaprincipal() {
  app_.g.ventana = "ajustes";
  rt::Scene& scene = app_.rt.scene;
  grupo_.remove();
  grupo_ = scene.group(scene.root());
  scene.image(grupo_, "images/color_fondo.png", 0, 0, 720, 1280);
  rt::Obj titulo = scene.text(grupo_, rt::TextSpec{app_.datos.zona ? "Ajustes de " + *app_.datos.zona : std::string("Ajustes"), rt::kAppFont, 40, 0, 0, palette::kPrimaryDark});
  titulo.pos(360 - titulo.width() / 2, 100);
  app_.funcionesbotonesinferiores->escenaprincipal();
}

void SettingsScreen::borrarescenaprincipal() { grupo_.remove(); }

}  // namespace zelvo
