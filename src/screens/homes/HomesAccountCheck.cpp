#include "screens/homes/HomesAccountCheck.h"

namespace zelvo::homes {

Request comprobacionCuenta(const std::string& serviceUrl, const std::string& user, const std::string& password) {
  Request r(serviceUrl, kRutaComprobacion, "?&");
  r.add("user", user).addSecret("newpass", password);
  return r;
}

Comprobacion leerComprobacion(const rt::HttpResult& result) {
  if (result.transportError || result.body.empty()) return Comprobacion::Ignorada;
  if (result.body[0] == '#') return Comprobacion::Valida;
  if (result.body[0] == '&') return Comprobacion::Rechazada;
  return Comprobacion::Ignorada;
}

}  // namespace zelvo::homes
