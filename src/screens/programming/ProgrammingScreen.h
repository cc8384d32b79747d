#pragma once
// The weekly programming screen (`funcioneszelvo`): for now its background, title
// and the bottom bar.
#include "core/Screen.h"
#include "runtime/Scene.h"

namespace zelvo {

struct Context;

class ProgrammingScreen : public Screen {
 public:
  explicit ProgrammingScreen(Context& ctx);
  void escenaprincipal() override;
  void borrarescenaprincipal() override;

 private:
  Context& ctx_;
  rt::Obj grupo_;
};

}  // namespace zelvo
