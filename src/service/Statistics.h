#pragma once
// The statistics calls of the selected device over a date range: one summary
// request per device type and the address of its graph page. A summary is asked
// once and its reply handled once; a "#" reply is kept in `datos_temp` and handed
// to the caller as its sixteen fields, anything else (a failed request included) as
// absent. What the user then sees is the caller's to decide.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "service/Requests.h"
#include "service/StatisticsReply.h"

namespace zelvo {

struct Core;

class Statistics {
 public:
  using Done = std::function<void(const std::optional<StatisticsFields>&)>;
  explicit Statistics(Core& core);

  void estadisticas_rango_fecha_grafica(const std::string& inicio, const std::string& fin, Done done);
  void estadisticas_rango_fecha_grafica_persi(const std::string& inicio, const std::string& fin, Done done);
  void estadisticas_rango_fecha_grafica_consu(const std::string& inicio, const std::string& fin, Done done);

  // The call of device type `tipo`; false, and nothing sent, for another type.
  bool consultar(const std::string& tipo, const std::string& inicio, const std::string& fin, Done done);

  // The graph page of type `tipo` under the graph base address, `ancho` and
  // `alto` in their shortest decimal form.
  Request grafica(const std::string& tipo, const std::string& inicio, const std::string& fin, double ancho,
                  double alto) const;

 private:
  void resumen(std::string_view path, const std::string& inicio, const std::string& fin, Done done);
  Core& core_;
};

}  // namespace zelvo
