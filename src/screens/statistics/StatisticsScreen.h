#pragma once
// The statistics screen (`funcionesestadisticas`): for now its background, title
// and the bottom bar.
#include "core/Screen.h"
#include "runtime/Scene.h"

namespace zelvo {

struct Context;

class StatisticsScreen : public Screen {
 public:
  explicit StatisticsScreen(Context& ctx);
  void escenaprincipal() override;
  void borrarescenaprincipal() override;

 private:
  Context& ctx_;
  rt::Obj grupo_;
};

}  // namespace zelvo
