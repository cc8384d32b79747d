#include "app/StateProbe.h"

#include "app/App.h"
#include "core/Format.h"
#include "screens/statistics/StatisticsScreen.h"

namespace zelvo {

std::optional<std::string> readField(const App& app, const std::string& name) {
  const Datos& d = app.datos;
  const Globals& g = app.g;
  auto num = [](double v) { return std::optional<std::string>(numberText(v)); };
  if (name == "user") return d.user;
  if (name == "vivienda") return d.vivienda;
  if (name == "idzelvo") return d.idzelvo;
  if (name == "zona") return d.zona;
  if (name == "temperatura") return d.temperatura;
  if (name == "tempsel") return d.tempsel ? num(*d.tempsel) : std::nullopt;
  if (name == "encendido") return d.encendido;
  if (name == "modo") return d.modo;
  if (name == "nuevo_modo") return d.nuevo_modo;
  if (name == "nuevo_tempsel") return num(d.nuevo_tempsel);
  if (name == "cargando") return num(d.cargando);
  if (name == "cargando_modo") return num(d.cargando_modo);
  if (name == "fecha") return d.fecha;
  if (name == "fallo_user") return num(d.fallo_user);
  if (name == "aviso_mostrado") return d.aviso_mostrado;
  if (name == "mensaje_encontrado") return num(d.mensaje_encontrado);
  if (name == "pos_ventana") return num(d.pos_ventana);
  if (name == "tipos_de_dispositivo_diferente") return num(d.tipos_de_dispositivo_diferente);
  if (name == "consumo_acumulado") return num(d.consumo_acumulado);
  if (name == "ventana") return g.ventana;
  if (name == "zonas") return num(g.zonas);
  if (name == "grafica") return app.funcionesestadisticas->estadoGrafica();
  if (name == "calendario")
    return std::string(app.funcionesestadisticas->calendario().abierto() ? "abierto" : "cerrado");
  return std::nullopt;
}

}  // namespace zelvo
