#pragma once
// What the user has chosen to see, kept in the shared state so that a rebuilt
// screen shows it again: the homes screen's section, the settings screen's tab and
// the device type's place in the swipe order. The resets put them back to their
// start values; the screens choose them through these.
#include <string>

#include "core/Datos.h"

namespace zelvo {

// `section`: "anadir", "seleccion" or "eliminar" (the homes screen makes any
// other value "anadir" at its build).
void selectHomeSection(Datos& d, std::string section);

// `tab` of the settings screen; "" lets the screen choose its first tab.
void selectSettingsTab(Datos& d, std::string tab);

// The device screen at `position` of the swipe order (from 1) is the one to show.
void selectDevicePosition(Datos& d, int position);

}  // namespace zelvo
