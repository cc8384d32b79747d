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
std::span<const Tab> pestanas(const Text& tipo);

// The tab to show: `tipoAjuste` when it is one of the type's tabs, else the
// type's first tab ("" for a type without tabs).
std::string pestanaMostrada(const std::string& tipoAjuste, const Text& tipo);

}  // namespace zelvo::ajustes
