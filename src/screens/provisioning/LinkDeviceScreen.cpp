#include "screens/provisioning/LinkDeviceScreen.h"

#include <string>

#include "core/Palette.h"
#include "core/Widgets.h"
#include "shell/BottomBar.h"
#include "shell/Context.h"

namespace zelvo {

LinkDeviceScreen::LinkDeviceScreen(Context& ctx) : ctx_(ctx) {}

void LinkDeviceScreen::cargarModulo() {
  const std::string& model = ctx_.rt.device.model;
  if (ctx_.rt.wifi && model != "iPhone" && model != "iPad") ctx_.rt.wifi->startScan();
}

void LinkDeviceScreen::escenaprincipal() {
  ctx_.g.ventana = "addzelvo";
  rt::Scene& scene = ctx_.rt.scene;
  grupo_.remove();
  grupo_ = scene.group(scene.root());
  fondoConTitulo(scene, grupo_, "Enlazar Dispositivos");
  textoCentrado(scene, grupo_,
                rt::TextDesc{"Indique el Estado de su dispositivo", rt::kAppFont, 30, 0, 160, palette::kText}, 360);
  ctx_.bar.escenaprincipal();
}

void LinkDeviceScreen::borrarescenaprincipal() { grupo_.remove(); }

}  // namespace zelvo
