/*
 * Fetches the device types of the home's account into core_.g.tipo_dispositivo and their count
 * into core_.datos, and removes a device from the account. The type query needs a stored user and
 * password, and its reply goes to onTypes; the removal's reply only decides which notice is shown.
 */
#include "service/Discovery.h"

#include "core/Core.h"
#include "core/Notices.h"
#include "service/Cloud.h"
#include "service/DeviceTypes.h"

namespace zelvo {

Discovery::Discovery(Core& core, Notices& notices) : core_(core), notices_(notices), removal_(core, notices) {}

void Discovery::comprobar_tipo_de_dispositivos() {
  const Datos& d = core_.datos;
  if (!d.user || !d.pass) {
    core_.log.info_con("comprobar_tipo_de_dispositivos: no hay vivienda guardada", 3);
    // The handler is optional; calling an empty std::function would throw.
    if (onNoHome_) onNoHome_();
    return;
  }
  Request r = serviceRequest(core_, "/zelvo/php/tipos_de_dispositivos_de_usuario.php/", "?&");
  r.add("user", *d.user).addSecret("newpass", *d.pass);
  types_.send(core_, r, [this](const rt::HttpResult& res) { onTypes(res); });
}

void Discovery::onTypes(const rt::HttpResult& res) {
  if (res.transportError) {
    notices_.aviso(noConnectionNotice());
    return;
  }
  std::optional<std::vector<std::string>> codes = parseDeviceTypes(res.body);
  // A reply without its "#" keeps the earlier types and count, as a transport error does, but
  // shows no notice.
  if (!codes) return;
  core_.datos.tipos_de_dispositivo_diferente = 0;
  // Positions beyond the new count keep what they held.
  for (size_t k = 0; k < codes->size(); ++k) setAt(core_.g.tipo_dispositivo, k + 1, (*codes)[k]);
  // Set once the codes are in place, which start at position 1: two codes fill positions 1 and 2
  // and the count becomes 2.
  core_.datos.tipos_de_dispositivo_diferente = static_cast<int>(codes->size());
}

void Discovery::borrar_zelvo_de_db(const std::string& idzelvo) {
  const Datos& d = core_.datos;
  Request r = serviceRequest(core_, "/zelvo/borrar_zelvo_de_db.php/", "?&");
  r.add("user", d.user.value_or("")).addSecret("newpass", d.pass.value_or("")).add("idzelvo", idzelvo);
  removal_.send(r, [this](const rt::HttpResult& res) {
    if (replyMark(replyText(res)) == ReplyMark::Data) {
      notices_.aviso(infoNotice("Zelvo Eliminado", {" Hemos eliminado el Zelvo  ", "de tu lista ", "", " ", " "}));
    } else {
      notices_.aviso(infoNotice("Zelvo NO Eliminado", {" Hemos tenido problemas ", " a la hora de eliminar el zelvo ",
                                                       "de tu lista. Intentalo de nuevo", " ", " "}));
    }
  });
}

}  // namespace zelvo
