/*
 * Turns orders into record texts and sends them all through publishRequest, which addresses them
 * to the device selected in `core_.datos`. Values such as the lock or the night mode are read from
 * there when the method is called, so they must be set beforehand. Most orders go through publish
 * and ignore the reply; settings and activation go through their own WriteCall and inspect it.
 */
#include "service/Commands.h"

#include "core/Core.h"
#include "core/Notices.h"
#include "service/Cloud.h"
#include "service/PublishRecords.h"

namespace zelvo {

Commands::Commands(Core& core, Notices& notices)
    : core_(core), notices_(notices), settings_(core, notices), activation_(core, notices) {}

Request Commands::publishRequest(const std::string& record) const {
  const Datos& d = core_.datos;
  Request r = serviceRequest(core_, "/zelvo/php/publiestado_up.php/", "?");
  // The topic is built from the selected device, so an `idzelvo` of "A1" gives "A1/estado". The
  // password is added as a secret to keep it out of the logged form.
  r.add("user", d.user.value_or(""))
      .addSecret("pass", d.pass.value_or(""))
      .add("topic", d.idzelvo.value_or("") + "/estado")
      .add("men", record);
  return r;
}

void Commands::publish(const std::string& record) {
  sendRequest(core_, publishRequest(record), [](const rt::HttpResult&) {});
}

void Commands::enviamos_heat_beat() {
  if (!core_.datos.idzelvo) return;
  publish(heatBeatRecord());
}

void Commands::enviamos_modo_mqtt(const std::string& mode) {
  const Datos& d = core_.datos;
  // The mode record also carries the current `temperatura` and `tempmin`; an empty result from
  // modeRecord means nothing is published.
  if (std::optional<std::string> record = modeRecord(mode, d.temperatura, d.tempmin)) publish(*record);
}

void Commands::enviamos_tempsel_mqtt(double target) { publish(targetRecord(target)); }

void Commands::enviarmodoatenuacion() {
  // One copy serves both the record and the choice of notice, so they agree. A value other than
  // "SI" or "NO" is still published, but shows no notice.
  const Text atenuar = core_.datos.atenuar;
  publish(nightModeRecord(atenuar));
  // Told at once; the reply is not awaited.
  if (atenuar == "SI") {
    notices_.aviso(infoNotice("Cambio a Modo Noche", {" Cambio a modo noche  ", " La pantalla no se encendera ",
                                                      " a no ser que se pulse los botones  ", " del ZELVO ", " "}));
  } else if (atenuar == "NO") {
    notices_.aviso(infoNotice("Cambio Modo Noche", {" La pantalla se encendera con los ", " cambios de luz y emitara ",
                                                    " los avisos con normalidad ", "", " "}));
  }
}

void Commands::enviarmodobloqueo() {
  const Text keyLock = core_.datos.botonbloqueo;
  publish(lockRecord(keyLock));
  if (keyLock == "SI") {
    notices_.aviso(infoNotice("Bloqueo de Botones", {" Cambio a Modo Bloqueo Botones  ", " Este modo evita que el ",
                                                     " Termostato pueda ser manipulado  ", " sin permiso ", " "}));
  } else if (keyLock == "NO") {
    notices_.aviso(infoNotice(
        "Desbloqueo Botones",
        {"", "Habilitamos el uso de los ", " botones del Termostato pudiendo  ", "usarse con normalidad", ""}));
  }
}

void Commands::activa_dispositivo(const std::string& zone) {
  activation_.send(publishRequest(activationRecord(zone)), [this](const rt::HttpResult& res) {
    // Without the "#" marker this callback stays silent, unlike the settings one, which shows a
    // failure notice.
    if (replyMark(replyText(res)) != ReplyMark::Data) return;
    notices_.aviso(infoNotice("Activacion Automatica",
                              {" Hemos iniciado la activacion ", " automatica de nuevos", "dispositivos", "", " "}));
  });
}

void Commands::enviamosdatoshistemqtt() {
  settings_.send(publishRequest(settingsRecord(core_.datos)), [this](const rt::HttpResult& res) {
    // A transport error reads as an empty reply, so it lands in the failure branch just like a
    // refusal by the service.
    if (replyMark(replyText(res)) == ReplyMark::Data) {
      notices_.aviso(infoNotice("Datos Enviados", {"Los datos se han enviado ", " completamente", "", "", " "}));
    } else {
      notices_.aviso(infoNotice("Fallo en el Envio ", {" Ha habido problemas a la hora ", "  de enviar los datos ",
                                                       "intentelo de nuevo ", " ", " "}));
    }
  });
}

// `word` is handed on unchecked, and no notice follows, so telling the user is left to the caller.
void Commands::enviamos_calibracion(const std::string& word) { publish(calibrationRecord(word)); }

void Commands::sendProgrammeFollowUp() { publish(programmeFollowUpRecord()); }

}  // namespace zelvo
