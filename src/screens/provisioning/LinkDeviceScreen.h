#pragma once
// The link-device screen (`funcionesaddzelvo`): for now its background, title and
// the bottom bar. Loading the module starts a Wi-Fi scan on phones with a Wi-Fi
// manager other than "iPhone" and "iPad".
#include "core/Screen.h"
#include "runtime/Scene.h"

namespace zelvo {

struct Context;

class LinkDeviceScreen : public Screen {
 public:
  explicit LinkDeviceScreen(Context& ctx);
  // Module load.
  void cargarModulo() override;
  void escenaprincipal() override;
  void borrarescenaprincipal() override;

 private:
  Context& ctx_;
  rt::Obj grupo_;
};

}  // namespace zelvo
