#pragma once
// The settings screen (`funcionesajustes`): for now its background, title and the
// bottom bar.
#include "runtime/Scene.h"
#include "shell/Screen.h"

namespace zelvo {

class App;

class SettingsScreen : public Screen {
 public:
  explicit SettingsScreen(App& app);
  void escenaprincipal() override;
  void borrarescenaprincipal() override;

 private:
  App& app_;
  rt::Obj grupo_;
};

}  // namespace zelvo
