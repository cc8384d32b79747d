#include "screens/settings/SettingsTabs.h"

namespace zelvo::ajustes {

std::span<const Tab> pestanas(const Text& tipo) {
  const DeviceType* t = deviceTypeOf(tipo);
  return t ? t->settingsTabs : std::span<const Tab>{};
}

std::string pestanaMostrada(const std::string& tipoAjuste, const Text& tipo) {
  const std::span<const Tab> tabs = pestanas(tipo);
  if (tabs.empty()) return tipoAjuste;
  for (const Tab& t : tabs)
    if (tipoAjuste == t.value) return tipoAjuste;
  return tabs.front().value;
}

}  // namespace zelvo::ajustes
