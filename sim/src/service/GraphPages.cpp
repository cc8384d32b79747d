#include "service/GraphPages.h"

#include <algorithm>

#include "server/ValueRules.h"
#include "service/GraphSvg.h"
#include "service/Login.h"
#include "service/SampleRange.h"
#include "text/NumberText.h"

namespace {

// Unreadable text gives the fallback in both modes. Strict mode returns a parsed number as it is,
// while lenient mode clamps it: 50 becomes 100 and 9000 becomes 4000.
double size(const Query& q, const char* key, double fallback, bool strict) {
  const auto v = NumberText::parse(q.value(key));
  if (strict && v) return *v;
  return v ? std::clamp(*v, 100.0, 4000.0) : fallback;
}

// The colour the page's script gives its background once the page has loaded:
// a page drawn without running its script stays white around the chart.
constexpr const char* kLoadedBackground = "#dfe9f5";

// The chart as a web page, as the service sends it: its title, the chart inline,
// and a short script that runs after load.
std::string html(const std::string& title, const std::string& chart) {
  std::string inlineChart = chart;
  if (inlineChart.rfind("<?xml", 0) == 0) inlineChart.erase(0, inlineChart.find("?>") + 2);
  return "<!DOCTYPE html>\n<html lang=\"es\"><head><meta charset=\"utf-8\"><title>" + GraphSvg::escape(title) +
         "</title>\n<style>html,body{margin:0;padding:0;background:#ffffff}svg{display:block}</style></head>\n"
         "<body>" +
         inlineChart +
         // The chart is drawn in device pixels: its CSS size is that over the ratio.
         "<script>(function(){var s=document.querySelector('svg'),r=window.devicePixelRatio||1;if(s){"
         "s.style.width=s.width.baseVal.value/r+'px';s.style.height=s.height.baseVal.value/r+'px';}})();</script>\n"
         "<script>window.addEventListener('load',function(){document.documentElement.style.background="
         "document.body.style.background='" +
         kLoadedBackground + "';});</script>\n</body></html>\n";
}

// An SVG on request ("&formato=svg"), else the page.
Reply chart(const Query& q, int status, const std::string& title, std::string svg) {
  if (q.value("formato") == "svg") return Reply{status, std::move(svg), "image/svg+xml; charset=utf-8"};
  return Reply{status, html(title, svg), "text/html; charset=utf-8"};
}

}  // namespace

void GraphPages::install(Router& router) {
  using namespace ValueRules;
  std::vector<WireForm::Key> keys = {{"user"},
                                     {"newpass"},
                                     {"idzelvo"},
                                     {"inicio", rangeStamp()},
                                     {"fin", rangeStamp()},
                                     {"ancho", pixelSize()},
                                     {"alto", pixelSize()}};
  const WireForm pageForm("?&", keys);
  keys.push_back({"formato", [](const std::string& v) -> std::optional<std::string> {
                    if (v == "svg") return std::nullopt;
                    return "formato is not svg";
                  }});
  const std::vector<WireForm> forms = {pageForm, WireForm("?&", keys)};
  for (const DeviceType& type : deviceTypes())
    router.add(type.graphPath, forms, [this, &type](const Query& q) { return page(q, type); });
}

Reply GraphPages::page(const Query& q, const DeviceType& type) {
  const double width = size(q, "ancho", 648, strict_);
  const double height = size(q, "alto", 490, strict_);
  if (!loginOk(world_, q))
    return chart(q, 403, "Error", GraphSvg::message(width, height, "Usuario o contraseña no válidos"));
  auto range = SampleRange::fromQuery(q, true);
  if (!range) return chart(q, 400, "Error", GraphSvg::message(width, height, "Rango de fechas no válido"));
  std::lock_guard lock(world_.mutex);
  range = range->until(world_.clock.realNow());
  const Device* d = world_.ownedDevice(q.value("user"), q.value("idzelvo"));
  if (!d) return chart(q, 404, "Error", GraphSvg::message(width, height, "Dispositivo desconocido"));
  if (strict_ && d->type != type.code)
    return Reply::malformed("the device is not of this path's type " + std::string(type.code));
  GraphDesc desc{d->type, d->zone, width, height, range->from, range->to};
  return chart(q, 200, "Gráfica de " + d->zone, GraphSvg::render(desc, range->of(world_.samples[d->id])));
}
