#pragma once
// The settings screen (`funcionesajustes`).
#include "shell/Screen.h"
#include <cstdint>

namespace zelvo {

class App;

class SettingsScreen : public Screen {
 public:
  explicit SettingsScreen(App& app);
  void escenaprincipal() override;
  void borrarescenaprincipal() override;

 private:
  App& app_;
};

}  // namespace zelvo
