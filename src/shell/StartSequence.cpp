#include "shell/StartSequence.h"
#include "app/App.h"

namespace zelvo {

StartSequence::StartSequence(App& app) : app_(app) {}

void StartSequence::startUp() {
}

void StartSequence::escenaprincipal() {
}

void StartSequence::que_ventana_abrir() {
}

void StartSequence::onPush(const rt::PushEvent& e) {
  (void)e;
}

}  // namespace zelvo
