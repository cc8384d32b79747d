#include "service/Discovery.h"

#include "app/App.h"
#include "provisioning/LinkDeviceScreen.h"
#include "service/Cloud.h"
#include "service/DeviceTypes.h"
#include "shell/Notices.h"

namespace zelvo {

Discovery::Discovery(App& app) : app_(app) {}

void Discovery::comprobar_tipo_de_dispositivos() {
  const Datos& d = app_.datos;
  if (!d.user || !d.pass) {
    app_.log.info_con("comprobar_tipo_de_dispositivos: no hay vivienda guardada", 3);
    app_.funcionesaddzelvo->escenaprincipal();
    return;
  }
  Request r = serviceRequest(app_, "/zelvo/php/tipos_de_dispositivos_de_usuario.php/", "?&");
  r.add("user", *d.user).addSecret("newpass", *d.pass);
  sendRequest(app_, r, [this](const rt::HttpResult& res) { onTypes(res); });
}

void Discovery::onTypes(const rt::HttpResult& res) {
  if (res.transportError) {
    app_.notices->aviso(sinConexionNotice());
    return;
  }
  std::optional<std::vector<std::string>> codes = parseDeviceTypes(res.body);
  if (!codes) return;
  app_.datos.tipos_de_dispositivo_diferente = 0;
  // Positions beyond the new count keep what they held.
  for (size_t k = 0; k < codes->size(); ++k) setAt(app_.g.tipo_dispositivo, k + 1, (*codes)[k]);
  app_.datos.tipos_de_dispositivo_diferente = static_cast<int>(codes->size());
}

void Discovery::borrar_zelvo_de_db(const std::string& idzelvo) {
  const Datos& d = app_.datos;
  Request r = serviceRequest(app_, "/zelvo/borrar_zelvo_de_db.php/", "?&");
  r.add("user", d.user.value_or("")).addSecret("newpass", d.pass.value_or("")).add("idzelvo", idzelvo);
  sendRequest(app_, r, [this](const rt::HttpResult& res) {
    if (replyMark(replyText(res)) == ReplyMark::Data) {
      app_.notices->aviso(infoNotice("Zelvo Eliminado", {" Hemos eliminado el Zelvo  ", "de tu lista ", "", " ", " "}));
    } else {
      app_.notices->aviso(infoNotice("Zelvo NO Eliminado", {" Hemos tenido problemas ", " a la hora de eliminar el zelvo ",
                                                             "de tu lista. Intentalo de nuevo", " ", " "}));
    }
  });
}

}  // namespace zelvo
