#include "service/Statistics.h"

#include "core/Core.h"
#include "core/DeviceTable.h"
#include "core/Format.h"
#include "service/Cloud.h"
#include "service/GraphPage.h"

namespace zelvo {

Statistics::Statistics(Core& core) : core_(core) {}

bool Statistics::fetch(const std::string& typeCode, const std::string& inicio, const std::string& fin, Done done) {
  const DeviceType* t = deviceTypeOf(typeCode);
  if (!t) return false;
  drawSummary(t->statisticsPath, inicio, fin, std::move(done));
  return true;
}

void Statistics::drawSummary(std::string_view path, const std::string& inicio, const std::string& fin, Done done) {
  const Datos& d = core_.datos;
  Request r = serviceRequest(core_, std::string(path), "?&");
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

Request Statistics::graphRequest(const std::string& typeCode, const std::string& inicio, const std::string& fin,
                                 double pageWidth, double pageHeight) const {
  const Datos& d = core_.datos;
  Request r(core_.settings.graphUrl, graphPath(typeCode), "?&");
  r.add("user", d.user.value_or(""))
      .addSecret("newpass", d.pass.value_or(""))
      .add("idzelvo", d.idzelvo.value_or(""))
      .add("inicio", inicio)
      .add("fin", fin)
      .add("ancho", numberText(pageWidth))
      .add("alto", numberText(pageHeight));
  return r;
}

}  // namespace zelvo
