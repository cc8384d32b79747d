#include "provisioning/LinkDeviceScreen.h"

#include <string>

#include "app/App.h"
#include "shell/BottomBar.h"
#include "shell/Palette.h"

namespace zelvo {

LinkDeviceScreen::LinkDeviceScreen(App& app) : app_(app) {}

void LinkDeviceScreen::cargarModulo() {
  const std::string& model = app_.rt.device.model;
  if (app_.rt.wifi && model != "iPhone" && model != "iPad") app_.rt.wifi->startScan();
}

void LinkDeviceScreen::escenaprincipal() {
  app_.g.ventana = "addzelvo";
  rt::Scene& scene = app_.rt.scene;
  grupo_.remove();
  grupo_ = scene.group(scene.root());
  scene.image(grupo_, "images/color_fondo.png", 0, 0, 720, 1280);
  rt::Obj titulo = scene.text(grupo_, rt::TextSpec{"Enlazar Dispositivos", rt::kAppFont, 40, 0, 0, palette::kPrimaryDark});
  titulo.pos(360 - titulo.width() / 2, 100);
  rt::Obj subtitulo = scene.text(grupo_, rt::TextSpec{"Indique el Estado de su dispositivo", rt::kAppFont, 30, 0, 0, palette::kText});
  subtitulo.pos(360 - subtitulo.width() / 2, 160);
  app_.funcionesbotonesinferiores->escenaprincipal();
}

void LinkDeviceScreen::borrarescenaprincipal() { grupo_.remove(); }

}  // namespace zelvo
