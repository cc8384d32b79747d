#pragma once
// The homes screen's flat button (a rounded box with its label centred on it, the
// box taking the touches), on the shared button drawing. It only draws; the screen
// attaches what a touch does.
#include <string>

#include "runtime/Scene.h"

namespace zelvo::homes {

struct ButtonDesc {
  float x = 0, y = 0, w = 200, h = 60;
  float radius = 14;
  std::string label;
  float labelSize = 28;
  rt::Color fill;
  rt::Color labelColor;
};

// Returns the box, which is the object to give a touch listener.
rt::Obj button(rt::Scene& scene, rt::Obj parent, const ButtonDesc& desc);

}  // namespace zelvo::homes
