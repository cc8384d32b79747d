#include "service/GraphPages.h"

#include <algorithm>

#include "server/ValueRules.h"
#include "service/GraphSvg.h"
#include "service/Login.h"
#include "service/SampleRange.h"
#include "text/NumberText.h"

namespace {

double size(const Query& q, const char* key, double fallback, bool strict) {
  const auto v = NumberText::parse(q.value(key));
  if (strict && v) return *v;
  return v ? std::clamp(*v, 100.0, 4000.0) : fallback;
}

Reply svg(int status, std::string body) { return Reply{status, std::move(body), "image/svg+xml; charset=utf-8"}; }

}  // namespace

void GraphPages::install(Router& router) {
  using namespace ValueRules;
  const WireForm form("?&", {{"user"},
                             {"newpass"},
                             {"idzelvo"},
                             {"inicio", rangeStamp()},
                             {"fin", rangeStamp()},
                             {"ancho", pixelSize()},
                             {"alto", pixelSize()}});
  const std::pair<const char*, const char*> paths[] = {
      {"/grafica5/", kThermostat}, {"/grafica5/graficapersi.php", kBlinds}, {"/grafica5/graficaconsu.php", kMeter}};
  for (const auto& [path, type] : paths)
    router.add(path, form, [this, type = type](const Query& q) { return page(q, type); });
}

Reply GraphPages::page(const Query& q, const char* type) {
  const double width = size(q, "ancho", 648, strict_);
  const double height = size(q, "alto", 490, strict_);
  if (!loginOk(world_, q)) return svg(403, GraphSvg::message(width, height, "Usuario o contraseña no válidos"));
  auto range = SampleRange::fromQuery(q, true);
  if (!range) return svg(400, GraphSvg::message(width, height, "Rango de fechas no válido"));
  std::lock_guard lock(world_.mutex);
  range = range->until(world_.clock.realNow());
  const Device* d = world_.ownedDevice(q.value("user"), q.value("idzelvo"));
  if (!d) return svg(404, GraphSvg::message(width, height, "Dispositivo desconocido"));
  if (strict_ && d->type != type) return Reply::malformed("the device is not of this path's type " + std::string(type));
  GraphDesc desc{d->type, d->zone, width, height, range->from, range->to};
  return svg(200, GraphSvg::render(desc, range->of(world_.samples[d->id])));
}
