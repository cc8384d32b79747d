#pragma once
// The settings screen's tabs of the selected device's type (its row of the device
// table): the label drawn on the tab bar and the value the tab keeps in `tipo_ajuste`.
#include <span>
#include <string>

#include "core/Datos.h"
#include "core/DeviceTable.h"

namespace zelvo::ajustes {

using Tab = SettingsTab;

// The tabs of a device type; none for a code that is no type.
std::span<const Tab> tabsFor(const Text& typeCode);

}  // namespace zelvo::ajustes
