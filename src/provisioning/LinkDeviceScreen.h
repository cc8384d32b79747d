#pragma once
// The link-device screen (`funcionesaddzelvo`): for now its background, title and
// the bottom bar. Loading the module starts a Wi-Fi scan on phones with a Wi-Fi
// manager other than "iPhone" and "iPad".
#include "runtime/Scene.h"
#include "shell/Screen.h"

namespace zelvo {

class App;

class LinkDeviceScreen : public Screen {
 public:
  explicit LinkDeviceScreen(App& app);
  // Module load.
  void cargarModulo();
  void escenaprincipal() override;
  void borrarescenaprincipal() override;

 private:
  App& app_;
  rt::Obj grupo_;
};

}  // namespace zelvo
