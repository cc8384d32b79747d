/*
 * Asks the service for the month's consumption of the selected meter or of one row, and sends the
 * monthly target. Both queries go through startQuery, which picks a gate by key and hands a good
 * reply to a callback that writes core_.datos; a bad reply is logged and changes nothing there.
 * The selected meter's number and text are stored and forgotten together, since monthReceived
 * compares the two.
 */
#include "service/Consumption.h"

#include "core/Core.h"
#include "core/Debounce.h"
#include "core/Format.h"
#include "core/Notices.h"
#include "service/Cloud.h"
#include "service/ConsumptionReply.h"

namespace zelvo {

namespace {
constexpr int64_t kDebounceMs = 500;
}

void askMonthAgain(Datos& d) {
  d.consumo_acumulado = 0;
  d.accumulatedConsumptionText.clear();
}

// After a reply "#0" the text is "0" and the number 0, so the month counts as received; after
// askMonthAgain the text is empty and it does not, though the number is still 0.
bool monthReceived(const Datos& d) {
  return !d.accumulatedConsumptionText.empty() && parseNumber(d.accumulatedConsumptionText) == d.consumo_acumulado;
}

void forgetHomeMonths(Datos& d) {
  askMonthAgain(d);
  d.consumo_acumulado_zona.clear();
}

Consumption::Consumption(Core& core, Notices& notices) : core_(core), notices_(notices), target_(core, notices) {}

void Consumption::askMonthAgain() { zelvo::askMonthAgain(core_.datos); }

void Consumption::forgetHomeMonths() { zelvo::forgetHomeMonths(core_.datos); }

void Consumption::consulta_consumo_acumulado(const std::string& idzelvo) {
  startQuery("seleccionado," + idzelvo, idzelvo, [this](double v, const std::string& text) {
    core_.datos.consumo_acumulado = v;
    core_.datos.accumulatedConsumptionText = text;
  });
}

void Consumption::consulta_consumo_acumulado_zonas(const std::string& idzelvo, int position) {
  startQuery("fila " + std::to_string(position) + "," + idzelvo, idzelvo,
             [this, position](double v, const std::string&) { core_.datos.consumo_acumulado_zona[position] = v; });
}

void Consumption::startQuery(const std::string& key, const std::string& idzelvo,
                             std::function<void(double, const std::string&)> store) {
  // The gate is created at the first query for a key and is not erased; map entries stay in place
  // when others are added, so the reference holds.
  CallGate& gate = queries_[key];
  if (gate.isOpen()) return;
  const Datos& d = core_.datos;
  ConsumptionPeriod period = consumptionPeriod(core_.rt.wall.now());
  Request r = serviceRequest(core_, "/zelvo/php/calcular_consumo.php/", "?");
  r.add("idzelvo", idzelvo)
      .add("inicio", period.inicio)
      .add("fin", period.fin)
      .add("user", d.user.value_or(""))
      .addSecret("newpass", d.pass.value_or(""));
  gate.send(core_, r, [this, store = std::move(store)](const rt::HttpResult& res) {
    const std::string& body = replyText(res);
    if (std::optional<double> v = parseConsumption(body)) {
      // A good reply begins with "#", so substr(1) leaves the number's text: "#12.5" stores 12.5
      // and "12.5".
      store(*v, body.substr(1));
    } else {
      core_.log.info_con(" No hemos recibido  consumo: " + utf8Cut(body, 200), 3);
    }
  });
}

bool Consumption::envio_consumo_mensual(const rt::TouchEvent& e) {
  Datos& d = core_.datos;
  // A touch dropped here returns before markTouch, so it does not restart the wait for the next
  // one.
  if (!waitedOver(core_.g, e, kDebounceMs) || !d.idzelvo) return true;
  if (!d.tempsel) {
    // No target read yet: an empty value would change nothing but fail on the service.
    core_.log.info_con("envio_consumo_mensual: no hay objetivo que enviar", 3);
    return true;
  }
  // Captured by value below, so the notice names the amount sent even if `tempsel` has changed by
  // the time the reply comes.
  const std::string target = numberText(*d.tempsel);
  Request r = serviceRequest(core_, "/zelvo/php/cambiar_consumo_mensual.php/", "?");
  r.add("idzelvo", *d.idzelvo)
      .add("consumo", target)
      .add("user", d.user.value_or(""))
      .addSecret("newpass", d.pass.value_or(""));
  target_.send(r, [this, target](const rt::HttpResult& res) {
    if (replyMark(replyText(res)) == ReplyMark::Data) {
      notices_.aviso(infoNotice(
          "Cambio Realizado ",
          {" Hemos cambiado el consumo ", " mensual maximo a: " + target + " Kw", "correctamente.", "", ""}));
    } else {
      notices_.aviso(
          infoNotice("Fallo en el Envio ", {"Fallo a la hora de cambiar ", "  el consumo mensual ", "", "", ""}));
    }
  });
  markTouch(core_.g, core_.rt.clock.now());
  return true;
}

}  // namespace zelvo
