#pragma once
// The meter's consumption calls: the month so far for the selected meter and for
// each meter row, and the monthly target set from the settings screen. The
// screens ask for the month at every redraw until it is stored; a query still
// open for the same meter and place (the selected meter, or a row) is not sent
// again, so a service that hangs sees one of each at a time.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "core/Datos.h"
#include "runtime/Http.h"
#include "runtime/Touch.h"
#include "service/CallGate.h"
#include "service/WriteCall.h"

namespace zelvo {

struct Core;
class Notices;

// The selected meter's month so far is forgotten: the next redraw asks for it again.
void askMonthAgain(Datos& d);
// Whether the selected meter's month so far has come (and not been forgotten since):
// `consumo_acumulado` 0 stands both for a month not fetched and for a month of 0.
bool monthReceived(const Datos& d);
// Another home: the month so far of its meter and of every meter row are forgotten.
void forgetHomeMonths(Datos& d);

class Consumption {
 public:
  Consumption(Core& core, Notices& notices);
  void consulta_consumo_acumulado(const std::string& idzelvo);
  void consulta_consumo_acumulado_zonas(const std::string& idzelvo, int position);
  // Touch listener of the settings screen's "Enviar" for a meter: sends `tempsel`
  // as the monthly target, once per touch, 500 ms after the last accepted touch;
  // one target open at a time (WriteCall).
  bool envio_consumo_mensual(const rt::TouchEvent& e);
  // The two above, on the app's `datos`.
  void askMonthAgain();
  void forgetHomeMonths();

 private:
  // The month-so-far query under `key` (what it fills); `store` takes the number
  // of a good reply and its text.
  void startQuery(const std::string& key, const std::string& idzelvo,
                  std::function<void(double, const std::string&)> store);

  Core& core_;
  Notices& notices_;
  std::map<std::string, CallGate> queries_;  // by key
  WriteCall target_;
};

}  // namespace zelvo
