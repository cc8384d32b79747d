/*
 * Looks up one piece of app state by name and returns it as text, which lets driver scripts
 * compare it with an expected word. The name is tested against a fixed list, and the first match
 * returns; most values come from the two shared state structs, the rest from the programming and
 * statistics screens. Nothing is changed, since the app is taken as const. A new field is readable
 * only once it is added here.
 */
#include "app/StateProbe.h"

#include <utility>

#include "app/App.h"
#include "core/Format.h"
#include "screens/programming/ProgrammingScreen.h"
#include "screens/statistics/StatisticsScreen.h"

namespace zelvo {

std::optional<std::string> readField(const App& app, const std::string& name) {
  const Datos& d = app.datos;
  const Globals& g = app.g;
  // Returns an optional so that it fits beside nullopt in the conditional expressions below.
  // Integers and flags passed to it are converted to double first.
  auto num = [](double v) { return std::optional<std::string>(numberText(v)); };
  if (name == "user") return d.user;
  if (name == "vivienda") return d.vivienda;
  if (name == "idzelvo") return d.idzelvo;
  if (name == "zona") return d.zona;
  if (name == "temperatura") return d.temperatura;
  // Tested before it is dereferenced, so an unset value stays absent and is not reported as some
  // number.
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
  if (name == "tipo_de_dispostivo") return d.tipo_de_dispostivo;
  if (name == "tipo_ajuste") return d.tipo_ajuste;
  if (name == "activar_notificacion") return d.activar_notificacion;
  if (name == "boton_act") return d.boton_act;
  // These fields share one type, so a name and a pointer are enough for each; a further setting of
  // that type needs only a new row. The pointers lead into the app and are used only during this
  // call.
  const std::pair<const char*, const Text*> settings[] = {{"histe", &d.histe},
                                                          {"tempmin", &d.tempmin},
                                                          {"diferencial", &d.diferencial},
                                                          {"atenuar", &d.atenuar},
                                                          {"color1", &d.color1},
                                                          {"color2", &d.color2},
                                                          {"color3", &d.color3},
                                                          {"color4", &d.color4},
                                                          {"fondo", &d.fondo},
                                                          {"calref", &d.calref},
                                                          {"botonbloqueo", &d.botonbloqueo}};
  for (const auto& [key, field] : settings)
    if (name == key) return *field;
  if (name == "ventana") return g.ventana;
  if (name == "zonas") return num(g.zonas);
  if (name == "programacion_recibida_desde_db") return num(d.programacion_recibida_desde_db);
  // This value and the next belong to the programming screen, so that screen must exist when they
  // are asked for.
  if (name == "estado_actual") return app.funcioneszelvo->currentState();
  if (name == "ndia") {
    const auto n = app.funcioneszelvo->ndia();
    return n ? num(*n) : std::nullopt;
  }
  // prog_dia1 … prog_dia7 (Monday first) and perfil_temperatura0 … 9.
  if (name.size() == 9 && name.starts_with("prog_dia") && name[8] >= '1' && name[8] <= '7')
    return g.prog_dia[size_t(name[8] - '1')];
  // The prefix has 18 characters, so the digit sits at index 18; the length is tested first, which
  // makes that index valid. For perfil_temperatura3 the key is 3.
  if (name.size() == 19 && name.starts_with("perfil_temperatura") && name[18] >= '0' && name[18] <= '9') {
    // The globals are const here, so the map is searched with find; a key without an entry gives
    // an absent result.
    const auto it = g.perfil_temperatura.find(name[18] - '0');
    return it == g.perfil_temperatura.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  if (name == "grafica") return app.funcionesestadisticas->graphState();
  // The calendar's state is given as one of two fixed words, which a script must spell exactly.
  if (name == "calendario")
    return std::string(app.funcionesestadisticas->calendario().isOpen() ? "abierto" : "cerrado");
  // An unknown name gives the same result as a known but absent field, so a caller cannot tell the
  // two apart.
  return std::nullopt;
}

}  // namespace zelvo
