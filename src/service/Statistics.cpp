/*
 * Asks for a device type's summary over a date range and hands the parsed fields to the caller's
 * callback. Each endpoint path has its own entry holding the open request and at most one waiting
 * range, and a landed reply sends the waiting one.
 */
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
  Asked asked{std::string(path), inicio, fin, std::move(done)};
  // The reply handler below keeps a reference to this entry. That holds because `std::map` leaves
  // its elements in place when others are added, so entries must not be erased while a reply is
  // due.
  Kind& kind = kinds_[asked.path];
  if (kind.gate.isOpen()) {
    // Returning to the open range also cancels the waiting one: with A open and B waiting, asking
    // for A again leaves just A. A caller replaced here or below gets no callback.
    if (kind.open && kind.open->inicio == inicio && kind.open->fin == fin) {
      kind.open->done = std::move(asked.done);
      kind.next.reset();
    } else {
      kind.next = std::move(asked);
    }
    core_.log.info_con("Estadisticas: la anterior sigue esperando respuesta", 4);
    return;
  }
  const Datos& d = core_.datos;
  Request r = serviceRequest(core_, asked.path, "?&");
  r.add("user", d.user.value_or(""))
      .addSecret("newpass", d.pass.value_or(""))
      .add("idzelvo", d.idzelvo.value_or(""))
      .add("inicio", inicio)
      .add("fin", fin);
  // Moved after the request has used `asked.path`, and before the send, because the handler takes
  // its callback from `open`.
  kind.open = std::move(asked);
  kind.gate.send(core_, r, [this, &kind](const rt::HttpResult& res) { onSummary(kind, res); });
}

void Statistics::onSummary(Kind& kind, const rt::HttpResult& res) {
  Done done = kind.open ? std::move(kind.open->done) : Done();
  kind.open.reset();
  const std::string& body = replyText(res);
  std::optional<StatisticsFields> fields = parseStatistics(body);
  if (fields) {
    // Stored before `done` runs; a reply that does not parse leaves the earlier values in place.
    core_.g.datos_temp.assign(fields->begin(), fields->end());
  } else {
    core_.log.info_con(" No hemos recibido estadisticas: " + utf8Cut(body, 200), 3);
  }
  if (done) done(fields);
  if (kind.next) {
    // Taken into a local and cleared first, since `drawSummary` receives references to these
    // strings and may fill `kind.next` again.
    Asked n = std::move(*kind.next);
    kind.next.reset();
    drawSummary(n.path, n.inicio, n.fin, std::move(n.done));
  }
}

Request Statistics::graphRequest(const std::string& typeCode, const std::string& inicio, const std::string& fin,
                                 double pageWidth, double pageHeight) const {
  const Datos& d = core_.datos;
  // Sends nothing. The address holds the password, so a log may take just its `loggable()` form.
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
