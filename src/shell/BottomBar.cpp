#include "shell/BottomBar.h"
#include "app/App.h"

namespace zelvo {

BottomBar::BottomBar(App& app) : app_(app) {}

void BottomBar::escenaprincipal() {
}

void BottomBar::borrarescenaprincipal() {
}

void BottomBar::limpiarprevia() {
}

bool BottomBar::principal(const rt::TouchEvent& e) {
  (void)e;
  return false;
}

bool BottomBar::persi(const rt::TouchEvent& e) {
  (void)e;
  return false;
}

bool BottomBar::medidor(const rt::TouchEvent& e) {
  (void)e;
  return false;
}

}  // namespace zelvo
