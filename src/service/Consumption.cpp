#include "service/Consumption.h"

#include "app/App.h"
#include "service/Cloud.h"
#include "service/ConsumptionReply.h"
#include "shell/Format.h"
#include "shell/Notices.h"

namespace zelvo {

namespace {
constexpr int64_t kDebounceMs = 500;
}

Consumption::Consumption(App& app) : app_(app) {}

void Consumption::consulta_consumo_acumulado(const std::string& idzelvo) {
  consulta(idzelvo, [this](double v) { app_.datos.consumo_acumulado = v; });
}

void Consumption::consulta_consumo_acumulado_zonas(const std::string& idzelvo, int position) {
  consulta(idzelvo, [this, position](double v) { app_.datos.consumo_acumulado_zona[position] = v; });
}

void Consumption::consulta(const std::string& idzelvo, std::function<void(double)> store) {
  const Datos& d = app_.datos;
  ConsumptionPeriod period = consumptionPeriod(app_.rt.wall.now());
  Request r = serviceRequest(app_, "/zelvo/php/calcular_consumo.php/", "?");
  r.add("idzelvo", idzelvo)
      .add("inicio", period.inicio)
      .add("fin", period.fin)
      .add("user", d.user.value_or(""))
      .addSecret("newpass", d.pass.value_or(""));
  sendRequest(app_, r, [this, store = std::move(store)](const rt::HttpResult& res) {
    const std::string& body = replyText(res);
    if (std::optional<double> v = parseConsumption(body)) {
      store(*v);
    } else {
      app_.log.info_con(" No hemos recibido  consumo: " + utf8Cut(body, 200), 3);
    }
  });
}

bool Consumption::envio_consumo_mensual(const rt::TouchEvent& e) {
  Datos& d = app_.datos;
  if (e.phase != rt::Phase::Ended || e.time <= app_.g.pretime + kDebounceMs || !d.idzelvo) return true;
  const std::string target = d.tempsel ? numberText(*d.tempsel) : "";
  Request r = serviceRequest(app_, "/zelvo/php/cambiar_consumo_mensual.php/", "?");
  r.add("idzelvo", *d.idzelvo)
      .add("consumo", target)
      .add("user", d.user.value_or(""))
      .addSecret("newpass", d.pass.value_or(""));
  sendRequest(app_, r, [this, target](const rt::HttpResult& res) {
    if (replyMark(replyText(res)) == ReplyMark::Data) {
      app_.notices->aviso(infoNotice("Cambio Realizado ", {" Hemos cambiado el consumo ",
                                                           " mensual maximo a: " + target + " Kw", "correctamente.",
                                                           "", ""}));
    } else {
      app_.notices->aviso(infoNotice("Fallo en el Envio ", {"Fallo a la hora de cambiar ", "  el consumo mensual ", "",
                                                            "", ""}));
    }
  });
  app_.g.pretime = app_.rt.clock.now();
  return true;
}

}  // namespace zelvo
