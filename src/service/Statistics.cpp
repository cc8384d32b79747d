#include "service/Statistics.h"

#include "core/Core.h"
#include "core/Format.h"
#include "service/Cloud.h"
#include "service/GraphPage.h"

namespace zelvo {

Statistics::Statistics(Core& core) : core_(core) {}

void Statistics::estadisticas_rango_fecha_grafica(const std::string& inicio, const std::string& fin, Done done) {
  resumen("/zelvo/estadisticas/datos_estadisticas_hash_consu.php/", inicio, fin, std::move(done));
}

void Statistics::estadisticas_rango_fecha_grafica_persi(const std::string& inicio, const std::string& fin, Done done) {
  resumen("/zelvo/estadisticas/datos_estadisticas_persi.php/", inicio, fin, std::move(done));
}

void Statistics::estadisticas_rango_fecha_grafica_consu(const std::string& inicio, const std::string& fin, Done done) {
  resumen("/zelvo/estadisticas/datos_estadisticas_consu.php/", inicio, fin, std::move(done));
}

bool Statistics::consultar(const std::string& tipo, const std::string& inicio, const std::string& fin, Done done) {
  if (tipo == "ZELVO") {
    estadisticas_rango_fecha_grafica(inicio, fin, std::move(done));
  } else if (tipo == "PERSI") {
    estadisticas_rango_fecha_grafica_persi(inicio, fin, std::move(done));
  } else if (tipo == "CONSU") {
    estadisticas_rango_fecha_grafica_consu(inicio, fin, std::move(done));
  } else {
    return false;
  }
  return true;
}

void Statistics::resumen(const std::string& path, const std::string& inicio, const std::string& fin, Done done) {
  const Datos& d = core_.datos;
  Request r = serviceRequest(core_, path, "?&");
  r.add("user", d.user.value_or(""))
      .addSecret("newpass", d.pass.value_or(""))
      .add("idzelvo", d.idzelvo.value_or(""))
      .add("inicio", inicio)
      .add("fin", fin);
  sendRequest(core_, r, [this, done = std::move(done)](const rt::HttpResult& res) {
    const std::string& body = replyText(res);
    std::optional<StatisticsFields> fields = parseStatistics(body);
    if (fields) {
      core_.g.datos_temp.assign(fields->begin(), fields->end());
    } else {
      core_.log.info_con(" No hemos recibido estadisticas: " + utf8Cut(body, 200), 3);
    }
    if (done) done(fields);
  });
}

Request Statistics::grafica(const std::string& tipo, const std::string& inicio, const std::string& fin, double ancho,
                            double alto) const {
  const Datos& d = core_.datos;
  Request r(core_.settings.graphUrl, graphPath(tipo), "?&");
  r.add("user", d.user.value_or(""))
      .addSecret("newpass", d.pass.value_or(""))
      .add("idzelvo", d.idzelvo.value_or(""))
      .add("inicio", inicio)
      .add("fin", fin)
      .add("ancho", numberText(ancho))
      .add("alto", numberText(alto));
  return r;
}

}  // namespace zelvo
