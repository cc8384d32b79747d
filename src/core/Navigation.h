#pragma once
// How the shell and the screens reach one another: a screen is opened by its
// `ventana` name, never through its class. The composition root implements it.
#include <string_view>

namespace zelvo {

class Navigation {
 public:
  virtual ~Navigation() = default;
  // Builds the screen named `ventana` (nothing for an unknown name).
  virtual void open(std::string_view ventana) = 0;
  // Tears the screen named `ventana` down.
  virtual void close(std::string_view ventana) = 0;
  // Tears every screen down.
  virtual void closeAll() = 0;
  // The screen's step when the modules are loaded at start.
  virtual void loadModule(std::string_view ventana) = 0;
  // Runs the start sequence again: start texts, current home, routing.
  virtual void runStart() = 0;
  // `ventana` becomes the current screen's name (`g.ventana`). Screens and the shell
  // change the name only through here; the start's resets clear it.
  virtual void setCurrent(std::string_view ventana) = 0;
};

}  // namespace zelvo
