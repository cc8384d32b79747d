#pragma once
// What the user has chosen to see, kept in the shared state so that a rebuilt
// screen shows it again: the homes screen's section, the settings screen's tab and
// the device type's place in the swipe order. The resets put them back to their
// start values; the screens choose them through these.
#include <string_view>

#include "core/Datos.h"
#include "core/DeviceTable.h"

namespace zelvo {

// The homes screen's sections, kept in `seleccion_vivienda` as "anadir",
// "seleccion" and "eliminar".
enum class HomeSection { anadir, seleccion, eliminar };
std::string_view homeSectionText(HomeSection section);
// The section `seleccion_vivienda` names; "anadir" for any other value.
HomeSection shownHomeSection(const Datos& d);
void selectHomeSection(Datos& d, HomeSection section);

// `tipo_ajuste` becomes one of the selected type's settings tabs: the one it names
// when it is one of them, else the type's first; a type without tabs leaves it be.
void settleSettingsTab(Datos& d);
void selectSettingsTab(Datos& d, const SettingsTab& tab);
// No tab chosen: the settings screen shows the type's first.
void forgetSettingsTab(Datos& d);

// The device screen of `type` is the one to show (its place in the swipe order).
void selectDeviceType(Datos& d, const DeviceType& type);

}  // namespace zelvo
