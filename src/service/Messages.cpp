#include "service/Messages.h"

#include "core/Core.h"
#include "core/Format.h"
#include "core/Notices.h"
#include "service/Cloud.h"
#include "service/MessageReply.h"

namespace zelvo {

Messages::Messages(Core& core, Notices& notices) : core_(core), notices_(notices) {}

void Messages::mostrar_mensajes() {
  const Datos& d = core_.datos;
  std::string idzelvo = d.idzelvo.value_or("");
  Request r = serviceRequest(core_, "/zelvo/mensajes/mensajespendientes_hash.php/", "?&");
  r.add("user", d.user.value_or("")).addSecret("newpass", d.pass.value_or("")).add("idzelvo", idzelvo);
  asking_.send(core_, r, [this, idzelvo, asker = core_.g.ventana](const rt::HttpResult& res) {
    // The device screen that asked was left: the message is asked for again at
    // its next build, and is not reported shown before it is.
    if (core_.g.ventana != asker) return;
    onPending(res, idzelvo);
  });
}

void Messages::onPending(const rt::HttpResult& res, const std::string& idzelvo) {
  std::optional<ServerMessage> m = parseServerMessage(replyText(res));
  if (!m) return;
  Datos& d = core_.datos;
  d.mensaje_encontrado = 1;
  pending_ = Pending{idzelvo, m->id};

  uint64_t serial = notices_.aviso(questionNotice(m->title, {m->text, " ", " ", "", " "}));

  Request shown = serviceRequest(core_, "/zelvo/mensajes/mensaje_mostrado.php/", "?&");
  shown.add("user", d.user.value_or(""))
      .addSecret("newpass", d.pass.value_or(""))
      .add("idzelvo", idzelvo)
      .add("id", m->id);
  sendRequest(core_, shown,
              [this](const rt::HttpResult& r) { core_.log.line("mensaje_mostrado: " + utf8Cut(replyText(r), 200)); });

  // A message whose question is replaced by another notice is dropped unanswered,
  // so the device screens do not stay paused.
  replyWait_ = notices_.waitForAnswer(
      serial, [this](const std::string& answer) { onAnswer(answer); }, 1000, [this] { onAnswer(""); });
}

void Messages::onAnswer(const std::string& answer) {
  const Datos& d = core_.datos;
  if (pending_ && (answer == "SI" || answer == "NO")) {
    Request r = serviceRequest(core_, "/zelvo/mensajes/respuestamensaje.php/", "?&");
    r.add("user", d.user.value_or(""))
        .addSecret("newpass", d.pass.value_or(""))
        .add("idzelvo", pending_->idzelvo)
        .add("id", pending_->id)
        .add("respuesta", answer);
    sendRequest(core_, r, [this](const rt::HttpResult& res) {
      core_.log.line("respuestamensaje: " + utf8Cut(replyText(res), 200));
    });
  }
  pending_.reset();
  markNoneFound();
}

void Messages::markNoneFound() { core_.datos.mensaje_encontrado = 0; }

}  // namespace zelvo
