#include "service/Commands.h"

#include "app/App.h"
#include "service/Cloud.h"
#include "service/PublishRecords.h"
#include "shell/Notices.h"

namespace zelvo {

Commands::Commands(App& app) : app_(app) {}

void Commands::publish(const std::string& record, rt::HttpCompletion done) {
  const Datos& d = app_.datos;
  Request r = serviceRequest(app_, "/zelvo/php/publiestado_up.php/", "?");
  r.add("user", d.user.value_or(""))
      .addSecret("pass", d.pass.value_or(""))
      .add("topic", d.idzelvo.value_or("") + "/estado")
      .add("men", record);
  sendRequest(app_, r, std::move(done));
}

void Commands::publish(const std::string& record) {
  publish(record, [](const rt::HttpResult&) {});
}

void Commands::enviamos_heat_beat() {
  if (!app_.datos.idzelvo) return;
  publish(heatBeatRecord());
}

void Commands::enviamos_modo_mqtt(const std::string& mode) {
  const Datos& d = app_.datos;
  if (std::optional<std::string> record = modeRecord(mode, d.temperatura, d.tempmin)) publish(*record);
}

void Commands::enviamos_tempsel_mqtt(double target) { publish(targetRecord(target)); }

void Commands::enviarmodoatenuacion() {
  const Text atenuar = app_.datos.atenuar;
  publish(nightModeRecord(atenuar));
  // Told at once; the reply is not awaited.
  if (atenuar == "SI") {
    app_.notices->aviso(infoNotice("Cambio a Modo Noche",
                                   {" Cambio a modo noche  ", " La pantalla no se encendera ",
                                    " a no ser que se pulse los botones  ", " del ZELVO ", " "}));
  } else if (atenuar == "NO") {
    app_.notices->aviso(infoNotice("Cambio Modo Noche", {" La pantalla se encendera con los ", " cambios de luz y emitara ",
                                                         " los avisos con normalidad ", "", " "}));
  }
}

void Commands::enviarmodobloqueo() {
  const Text bloqueo = app_.datos.botonbloqueo;
  publish(lockRecord(bloqueo));
  if (bloqueo == "SI") {
    app_.notices->aviso(infoNotice("Bloqueo de Botones",
                                   {" Cambio a Modo Bloqueo Botones  ", " Este modo evita que el ",
                                    " Termostato pueda ser manipulado  ", " sin permiso ", " "}));
  } else if (bloqueo == "NO") {
    app_.notices->aviso(infoNotice("Desbloqueo Botones", {"", "Habilitamos el uso de los ",
                                                          " botones del Termostato pudiendo  ", "usarse con normalidad",
                                                          ""}));
  }
}

void Commands::activa_dispositivo(const std::string& zone) {
  publish(activationRecord(zone), [this](const rt::HttpResult& res) {
    if (replyMark(replyText(res)) != ReplyMark::Data) return;
    app_.notices->aviso(infoNotice("Activacion Automatica", {" Hemos iniciado la activacion ", " automatica de nuevos",
                                                             "dispositivos", "", " "}));
  });
}

void Commands::enviamosdatoshistemqtt() {
  publish(settingsRecord(app_.datos), [this](const rt::HttpResult& res) {
    if (replyMark(replyText(res)) == ReplyMark::Data) {
      app_.notices->aviso(infoNotice("Datos Enviados", {"Los datos se han enviado ", " completamente", "", "", " "}));
    } else {
      app_.notices->aviso(infoNotice("Fallo en el Envio ", {" Ha habido problemas a la hora ", "  de enviar los datos ",
                                                            "intentelo de nuevo ", " ", " "}));
    }
  });
}

void Commands::enviamos_calibracion(const std::string& word) { publish(calibrationRecord(word)); }

void Commands::enviarSeguimientoProgramacion() { publish(programmeFollowUpRecord()); }

}  // namespace zelvo
