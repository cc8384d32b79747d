#include "service/GraphPages.h"

#include <algorithm>

#include "service/GraphSvg.h"
#include "service/Login.h"
#include "service/SampleRange.h"
#include "text/NumberText.h"

namespace {

double size(const Query& q, const char* key, double fallback) {
  const auto v = NumberText::parse(q.value(key));
  return v ? std::clamp(*v, 100.0, 4000.0) : fallback;
}

Reply svg(int status, std::string body) { return Reply{status, std::move(body), "image/svg+xml; charset=utf-8"}; }

}  // namespace

void GraphPages::install(Router& router) {
  for (const char* path : {"/grafica5/", "/grafica5/graficapersi.php", "/grafica5/graficaconsu.php"})
    router.add(path, [this](const Query& q) { return page(q); });
}

Reply GraphPages::page(const Query& q) {
  const double width = size(q, "ancho", 648);
  const double height = size(q, "alto", 490);
  if (!loginOk(world_, q)) return svg(403, GraphSvg::message(width, height, "Usuario o contraseña no válidos"));
  auto range = SampleRange::fromQuery(q, true);
  if (!range) return svg(400, GraphSvg::message(width, height, "Rango de fechas no válido"));
  std::lock_guard lock(world_.mutex);
  range = range->until(world_.clock.realNow());
  const Device* d = world_.ownedDevice(q.value("user"), q.value("idzelvo"));
  if (!d) return svg(404, GraphSvg::message(width, height, "Dispositivo desconocido"));
  GraphDesc desc{d->type, d->zone, width, height, range->from, range->to};
  return svg(200, GraphSvg::render(desc, range->of(world_.samples[d->id])));
}
