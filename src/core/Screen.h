#pragma once
// A screen: builds itself into groups of its own and starts its timers, and tears
// everything down again. Tear-down is harmless when the screen is not built and
// when run twice.
namespace zelvo {

class Screen {
 public:
  virtual ~Screen() = default;
  virtual void escenaprincipal() = 0;
  virtual void borrarescenaprincipal() = 0;
  // Run once when the modules are loaded at start; most screens have nothing to do.
  virtual void loadModule() {}
};

}  // namespace zelvo
