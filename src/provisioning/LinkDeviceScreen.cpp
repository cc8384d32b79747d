/*
 * Builds the link-device screen in one group that tear-down removes, and can start a Wi-Fi scan
 * ahead of time, when the module is loaded.
 */
#include "provisioning/LinkDeviceScreen.h"

#include <string>

#include "app/App.h"
#include "shell/BottomBar.h"
#include "shell/Palette.h"
#include "shell/Widgets.h"

namespace zelvo {

LinkDeviceScreen::LinkDeviceScreen(App& app) : app_(app) {}

void LinkDeviceScreen::cargarModulo() {
  const std::string& model = app_.rt.device.model;
  // `wifi` is tested first because it may be null; the model names must match exactly.
  if (app_.rt.wifi && model != "iPhone" && model != "iPad") app_.rt.wifi->startScan();
}

void LinkDeviceScreen::escenaprincipal() {
  app_.g.ventana = "addzelvo";
  rt::Scene& scene = app_.rt.scene;
  // A rebuild drops the previous group, so its texts are not drawn twice.
  grupo_.remove();
  grupo_ = scene.group(scene.root());
  fondoConTitulo(scene, grupo_, "Enlazar Dispositivos");
  textoCentrado(scene, grupo_, rt::TextSpec{"Indique el Estado de su dispositivo", rt::kAppFont, 30, 0, 160, palette::kText},
                360);
  app_.funcionesbotonesinferiores->escenaprincipal();
}

void LinkDeviceScreen::borrarescenaprincipal() { grupo_.remove(); }

}  // namespace zelvo
