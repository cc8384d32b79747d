#pragma once
// Start-up (`funcionesmain`): the steps run once per process, then the start
// sequence and the routing to the first screen, run again whenever a home is
// chosen, a device is linked or the bar moves between device screens. The start
// texts sit in a group of their own on the canvas root, outside every screen group
// so no teardown removes them; each run of the start sequence replaces them.
#include <cstdint>
#include <string>

#include "runtime/Platform.h"
#include "runtime/Scene.h"

namespace zelvo {

struct Context;

class StartSequence {
 public:
  explicit StartSequence(Context& ctx);
  // Steps 1 to 8, then escenaprincipal().
  void startUp();
  // The start sequence: start texts, tables, current home, routing.
  void escenaprincipal();
  void que_ventana_abrir();
  void onPush(const rt::PushEvent& e);

 private:
  // The group of the start texts, made when missing.
  rt::Obj startTexts();
  rt::Obj centredText(rt::Obj parent, const std::string& text, float y);

  Context& ctx_;
  bool pushInstalled_ = false;  // events before step 8 are not handled
  rt::Obj startTexts_;
  rt::Obj lastScreenText_;  // " Ultima Ventana: " text, drawn at step 9 and again by the routing
  rt::Obj remoteText_;      // "Registro Remoto Realizado"
};

}  // namespace zelvo
