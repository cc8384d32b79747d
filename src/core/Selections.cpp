/*
 * Plain setters that store the user's choice in `Datos` as given; nothing is redrawn here.
 */
#include "core/Selections.h"

namespace zelvo {

void selectHomeSection(Datos& d, std::string section) { d.seleccion_vivienda = std::move(section); }

void selectSettingsTab(Datos& d, std::string tab) { d.tipo_ajuste = std::move(tab); }

void selectDevicePosition(Datos& d, int position) { d.pos_ventana = position; }

}  // namespace zelvo
