#pragma once
// Start-up (`funcionesmain`): the steps run once per process, then the start
// sequence and the routing to the first screen, run again whenever a home is
// chosen, a device is linked or the bar moves between device screens.
#include "runtime/Platform.h"
#include <cstdint>

namespace zelvo {

class App;

class StartSequence {
 public:
  explicit StartSequence(App& app);
  // Steps 1 to 8, then escenaprincipal().
  void startUp();
  // The start sequence: start texts, tables, current home, routing.
  void escenaprincipal();
  void que_ventana_abrir();
  void onPush(const rt::PushEvent& e);

 private:
  App& app_;
};

}  // namespace zelvo
