#pragma once
// The row of three mode buttons of the thermostat and blinds screens. The button
// of the reported mode is filled; a requested mode's button can be filled with the
// pulse alpha while the device has not reported it. A touch that ends on a button
// that reacts is handed to the owner, which decides whether it counts.
#include <functional>
#include <string>
#include <vector>

#include "core/Datos.h"
#include "runtime/Scene.h"
#include "runtime/Touch.h"

namespace zelvo {

struct Context;

struct ModeOption {
  std::string label;   // "Manual"
  std::string mode;    // "MANUAL"
  bool reacts = true;  // "SemiAuto" only shows its mode
};

class ModeButtons {
 public:
  using Pressed = std::function<void(const std::string& mode, const rt::TouchEvent& e)>;
  ModeButtons(Context& ctx, std::vector<ModeOption> options, Pressed pressed);

  // Draws the row anew into `parent` at `y`, the button of `lit` filled.
  void draw(rt::Obj parent, float y, const Text& lit);
  // Fills one button with `alpha` (0 to 1); nothing when the mode has no button.
  void light(const std::string& mode, float alpha);
  // No button filled.
  void clear();
  // The label of the button of `mode`; the mode itself when it has no button.
  std::string label(const std::string& mode) const;
  // Only the reported mode's button filled (a mode change has just been confirmed).
  void showReported(const Text& modo);

  static constexpr float kHeight = 58;

 private:
  struct Drawn {
    std::string mode;
    rt::Obj fill;
    rt::Obj label;
  };

  Context& ctx_;
  std::vector<ModeOption> options_;
  Pressed pressed_;
  rt::Obj group_;
  std::vector<Drawn> drawn_;
};

}  // namespace zelvo
