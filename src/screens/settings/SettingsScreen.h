#pragma once
// The settings screen (`funcionesajustes`): for now its background, title and the
// bottom bar.
#include "core/Screen.h"
#include "runtime/Scene.h"

namespace zelvo {

struct Context;

class SettingsScreen : public Screen {
 public:
  explicit SettingsScreen(Context& ctx);
  void escenaprincipal() override;
  void borrarescenaprincipal() override;

 private:
  Context& ctx_;
  rt::Obj grupo_;
};

}  // namespace zelvo
