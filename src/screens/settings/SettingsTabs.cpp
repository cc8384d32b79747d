#include "screens/settings/SettingsTabs.h"

namespace zelvo::ajustes {

namespace {
constexpr Tab kTermostato[] = {{"Temperatura", "temperatura"}, {"Diseño", "grafico"}, {"Otros", "otros"}};
constexpr Tab kPersiana[] = {{"Persiana", "persiana"}, {"Calibrar", "calibrar"}, {"Otros", "otros"}};
constexpr Tab kMedidor[] = {{"Consumos", "medidor"}, {"Calibrar", "calibrar"}, {"Otros", "otros"}};
}  // namespace

std::span<const Tab> pestanas(const Text& tipo) {
  if (tipo == "ZELVO") return kTermostato;
  if (tipo == "PERSI") return kPersiana;
  if (tipo == "CONSU") return kMedidor;
  return {};
}

std::string pestanaMostrada(const std::string& tipoAjuste, const Text& tipo) {
  const std::span<const Tab> tabs = pestanas(tipo);
  if (tabs.empty()) return tipoAjuste;
  for (const Tab& t : tabs)
    if (tipoAjuste == t.value) return tipoAjuste;
  return tabs.front().value;
}

}  // namespace zelvo::ajustes
