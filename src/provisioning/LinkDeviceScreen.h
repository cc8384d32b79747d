#pragma once
// The link-device screen (`funcionesaddzelvo`).
#include "shell/Screen.h"
#include <cstdint>

namespace zelvo {

class App;

class LinkDeviceScreen : public Screen {
 public:
  explicit LinkDeviceScreen(App& app);
  void escenaprincipal() override;
  void borrarescenaprincipal() override;

 private:
  App& app_;
};

}  // namespace zelvo
