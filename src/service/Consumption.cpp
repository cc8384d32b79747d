#include "service/Consumption.h"
#include "app/App.h"

namespace zelvo {

Consumption::Consumption(App& app) : app_(app) {}

void Consumption::consulta_consumo_acumulado(const std::string& idzelvo) {
  (void)idzelvo;
}

void Consumption::consulta_consumo_acumulado_zonas(const std::string& idzelvo, int position) {
  (void)idzelvo;
  (void)position;
}

bool Consumption::envio_consumo_mensual(const rt::TouchEvent& e) {
  (void)e;
  return false;
}

}  // namespace zelvo
