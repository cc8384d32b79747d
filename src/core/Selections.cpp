/*
 * Translates the homes section to and from its stored text and keeps the settings tab valid for
 * the selected device type, all through plain fields of Datos.
 */
#include "core/Selections.h"

namespace zelvo {

std::string_view homeSectionText(HomeSection section) {
  switch (section) {
    case HomeSection::anadir:
      return "anadir";
    case HomeSection::seleccion:
      return "seleccion";
    case HomeSection::eliminar:
      return "eliminar";
  }
  // Reached only if the enum holds a value outside its three enumerators, for instance after a
  // cast.
  return "anadir";
}

HomeSection shownHomeSection(const Datos& d) {
  for (HomeSection s : {HomeSection::seleccion, HomeSection::eliminar})
    if (d.seleccion_vivienda == homeSectionText(s)) return s;
  return HomeSection::anadir;
}

void selectHomeSection(Datos& d, HomeSection section) { d.seleccion_vivienda = std::string(homeSectionText(section)); }

void settleSettingsTab(Datos& d) {
  const DeviceType* type = deviceTypeOf(d.tipo_de_dispostivo);
  // An unknown type leaves here too; past this check front() below has an element to return.
  if (!type || type->settingsTabs.empty()) return;
  for (const SettingsTab& tab : type->settingsTabs)
    if (d.tipo_ajuste == tab.value) return;
  selectSettingsTab(d, type->settingsTabs.front());
}

void selectSettingsTab(Datos& d, const SettingsTab& tab) { d.tipo_ajuste = tab.value; }

void forgetSettingsTab(Datos& d) { d.tipo_ajuste.clear(); }

void selectDeviceType(Datos& d, const DeviceType& type) { d.pos_ventana = type.position; }

}  // namespace zelvo
