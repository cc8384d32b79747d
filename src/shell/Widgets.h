#pragma once
// Small drawing and touch helpers several screens share: rounded buttons with a
// label, a ruled title, a screen's background, and the debounce of a button
// touch. The text placement and fitting they use is core/TextFit.h.
#include <string>

#include "core/TextFit.h"
#include "runtime/Scene.h"
#include "runtime/Touch.h"

namespace zelvo {

struct Globals;

// Colours of a rounded button.
struct ButtonLook {
  rt::Color face;
  rt::Color border;
  rt::Color label;
};
ButtonLook primaryButton();  // primary blue, white label
ButtonLook softButton();     // pale blue, dark blue label
ButtonLook outlineButton();  // white with a blue outline, blue label
ButtonLook dangerButton();   // red, white label

struct Button {
  rt::Obj group;  // holds face and label; the face takes the touches
  rt::Obj face;
  rt::Obj label;
};
Button drawButton(rt::Scene& scene, rt::Obj parent, float x, float y, float w, float h, const std::string& label,
                  const ButtonLook& look, float fontSize = 26, const char* font = rt::kSystemBoldFont);

// A title centred on `cx` with a rule on each side of it, from `left` and up to
// `right`, 14 points clear of the text; returns the title.
rt::Obj titleBetweenRules(rt::Scene& scene, rt::Obj parent, const rt::TextDesc& desc, float cx, float left, float right,
                          rt::Color line);

// A screen's full-canvas background and its title centred near the top.
void backgroundWithTitle(rt::Scene& scene, rt::Obj parent, const std::string& title);

// Whether the touch is now inside `obj`'s box; `obj` is placed in canvas points
// (every group above it sits at 0, 0).
bool touchInside(const rt::Obj& obj, const rt::TouchEvent& e);

}  // namespace zelvo
