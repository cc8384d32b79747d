/*
 * Maps the flat description onto the shared button drawing, giving the fill for the look's first
 * two colours.
 */
#include "screens/homes/HomesWidgets.h"

#include "shell/Widgets.h"

namespace zelvo::homes {

rt::Obj button(rt::Scene& scene, rt::Obj parent, const ButtonDesc& s) {
  Button b = drawButton(scene, parent, s.x, s.y, s.w, s.h, s.label, ButtonLook{s.fill, s.fill, s.labelColor},
                        s.labelSize, rt::kAppFont);
  return b.face;
}

}  // namespace zelvo::homes
