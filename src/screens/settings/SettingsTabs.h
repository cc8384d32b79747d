#pragma once
// The settings screen's three tabs per device type: the label drawn on the tab
// bar and the value the tab keeps in `tipo_ajuste`.
#include <span>
#include <string>

#include "core/Datos.h"

namespace zelvo::ajustes {

struct Tab {
  const char* label;
  const char* value;
};

// The tabs of a device type ("ZELVO", "PERSI", "CONSU"); none for any other.
std::span<const Tab> pestanas(const Text& tipo);

// The tab to show: `tipoAjuste` when it is one of the type's tabs, else the
// type's first tab ("" for a type without tabs).
std::string pestanaMostrada(const std::string& tipoAjuste, const Text& tipo);

}  // namespace zelvo::ajustes
