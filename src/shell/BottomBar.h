#pragma once
// The bottom navigation bar (`funcionesbotonesinferiores`): five zones, the top
// statistics and help buttons, position indicators and the swipe between device
// screens; and `limpiarprevia`, which tears every screen down.
#include "runtime/Scene.h"
#include "runtime/Touch.h"
#include <cstdint>

namespace zelvo {

class App;

class BottomBar {
 public:
  explicit BottomBar(App& app);
  void escenaprincipal();
  void borrarescenaprincipal();
  void limpiarprevia();
  bool principal(const rt::TouchEvent& e);
  bool persi(const rt::TouchEvent& e);
  bool medidor(const rt::TouchEvent& e);

 private:
  App& app_;
  rt::Obj botonesinferior_;
};

}  // namespace zelvo
