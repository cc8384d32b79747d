/*
 * Puts fields of the shared `Datos` and `Globals` back to a starting value, in resets of different
 * breadth. Three small clears (selected device, home network, account) are the building blocks
 * that wider resets combine. The widest, `resetForStart`, empties lists, replaces `Datos` and then
 * runs `inicializar_variables`. Nothing is kept here between calls: the objects passed in carry
 * all the state.
 */
#include "core/Resets.h"

#include "core/Debounce.h"

namespace zelvo {

void clearSelectedDevice(Datos& d) {
  for (Text* f : {&d.idzelvo, &d.zona, &d.modo, &d.temperatura, &d.encendido, &d.presencia, &d.tendencia, &d.fecha})
    f->reset();
  d.tempsel.reset();
}

void clearHomeNetwork(Datos& d) {
  for (Text* f : {&d.wificasa, &d.newpasscasa, &d.ip}) f->reset();
}

void clearAccount(Datos& d) {
  d.user.reset();
  d.pass.reset();
}

void inicializar_variables(Datos& d, Globals& g, Log& log, const rt::Preferences& prefs) {
  log.line("Inicializando variables");
  clearAccount(d);
  clearSelectedDevice(d);
  clearHomeNetwork(d);
  for (Text* f : {&d.diferencial, &d.vivienda, &d.color1, &d.color2, &d.color3, &d.color4, &d.fondo, &d.calref,
                  &d.nuevo_modo, &d.botonbloqueo, &d.respuesta})
    f->reset();
  // Read back from the stored preferences, so this reset does not lose the saved choice.
  d.activar_notificacion = prefs.get("app", "notify_enc");
  d.tipo_ajuste = "";
  d.seleccion_vivienda = "anadir";
  d.prezona = "";
  d.aviso_mostrado = "NO";
  d.mensaje_encontrado = 0;
  d.fallo_user = 0;
  d.num_zelvos_actual = 0;
  d.programacion_recibida_desde_db = 0;
  d.fecha_ult_datos = 0.0;
  d.consumo = "0";
  d.tipo_de_dispostivo = "0";
  d.nuevo_tempsel = 0;
  d.tipos_de_dispositivo_diferente = 0;
  d.cargando = 0;
  d.cargando_modo = 0;
  d.pos_ventana = 0;
  d.consumo_acumulado = 0;
  forgetTouches(g);
  g.zonas = 0;
  g.nivel_min_impresion_consola = 0;
  g.ventana.reset();
  g.result.clear();
}

void inicializar_variables_cambio_de_tipo(Datos& d, Globals& g, Log& log) {
  log.info_con("Inicializando variables por cambio de tipo de dispositivo", 4);
  clearSelectedDevice(d);
  for (Text* f : {&d.diferencial, &d.color1, &d.color2, &d.color3, &d.color4, &d.fondo, &d.calref, &d.nuevo_modo,
                  &d.botonbloqueo})
    f->reset();
  d.num_zelvos_actual = 0;
  d.consumo = "0";
  d.tipo_de_dispostivo = "0";
  d.prezona = "";
  g.ventana.reset();
}

void forgetHomeState(Datos& d) {
  clearSelectedDevice(d);
  clearHomeNetwork(d);
  d.diferencial.reset();
}

void leaveHome(Datos& d) {
  clearAccount(d);
  forgetHomeState(d);
}

// Unlike `leaveHome`, this leaves `diferencial` as it is.
void forgetAllHomes(Datos& d) {
  clearAccount(d);
  clearSelectedDevice(d);
  clearHomeNetwork(d);
  d.nuevo_modo.reset();
  d.mensaje_encontrado = 0;
}

// `consumo`, `tipo_de_dispostivo` and `fecha_ult_datos` become absent here, whereas
// `inicializar_variables` gives them "0", "0" and 0.0.
void leaveDeviceType(Datos& d) {
  clearSelectedDevice(d);
  for (Text* f : {&d.consumo, &d.tipo_de_dispostivo, &d.histe, &d.tempmin, &d.diferencial, &d.atenuar, &d.color1,
                  &d.color2, &d.color3, &d.color4, &d.fondo, &d.calref, &d.botonbloqueo})
    f->reset();
  d.fecha_ult_datos.reset();
}

void resetProfiles(Globals& g) {
  g.perfil_temperatura.clear();
  // Copied from a fresh `Globals`, so a change to the defaults there applies here too.
  g.nombre_perfil_temperatura = Globals{}.nombre_perfil_temperatura;
}

void resetForStart(Datos& d, Globals& g, Log& log, const rt::Preferences& prefs) {
  g.prog_dia.assign(7, std::nullopt);
  g.datos_temp.clear();
  g.idzelvo_notificacion.clear();
  g.redes_wifi.clear();
  g.tipo_dispositivo.clear();
  // Must come before `inicializar_variables`: a new `Datos` assigned afterwards would wipe the
  // values it sets, such as "anadir", "NO" and the stored preference.
  d = Datos{};
  inicializar_variables(d, g, log, prefs);
}

}  // namespace zelvo
