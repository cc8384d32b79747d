#pragma once
// The meter's consumption calls: the month so far for the selected meter and for
// each meter row, and the monthly target.
#include "runtime/Touch.h"
#include <cstdint>
#include <string>

namespace zelvo {

class App;

class Consumption {
 public:
  explicit Consumption(App& app);
  void consulta_consumo_acumulado(const std::string& idzelvo);
  void consulta_consumo_acumulado_zonas(const std::string& idzelvo, int position);
  bool envio_consumo_mensual(const rt::TouchEvent& e);

 private:
  App& app_;
};

}  // namespace zelvo
