#include "shell/StartSequence.h"

#include "app/App.h"
#include "programming/ProgrammingScreen.h"
#include "provisioning/LinkDeviceScreen.h"
#include "screens/BlindsScreen.h"
#include "screens/MeterScreen.h"
#include "screens/ThermostatScreen.h"
#include "service/Discovery.h"
#include "settings/SettingsScreen.h"
#include "shell/BottomBar.h"
#include "shell/Format.h"
#include "shell/Notices.h"
#include "shell/Palette.h"
#include "shell/Resets.h"
#include "statistics/StatisticsScreen.h"
#include "store/HomesScreen.h"
#include "store/Store.h"

namespace zelvo {

StartSequence::StartSequence(App& app) : app_(app) {}

void StartSequence::startUp() {
  // 1. The status bar and the top-left anchor: the runtime has neither to set.
  // 2. Programme and profile globals.
  app_.g.perfil_temperatura.clear();
  app_.g.nombre_perfil_temperatura = {"Eco",      "Confort",  "Noche",    "Dia",      "Perfil 5",
                                      "Perfil 6", "Perfil 7", "Perfil 8", "Perfil 9", "Perfil 10"};
  // 3. Push registration; the handler acts once installed (step 8).
  app_.rt.push.registerForPush([this](const rt::PushEvent& e) {
    if (pushInstalled_) onPush(e);
  });
  // 4. First run: both preferences in one write.
  if (!app_.rt.prefs.get("app", "notify_enc"))
    app_.rt.prefs.set("app", {{"notify_enc", "NO"}, {"ult_ventana", "principal"}});
  // 5. Shared containers and `datos`, then the full reset.
  app_.g.prog_dia.assign(7, std::nullopt);
  app_.g.datos_temp.clear();
  app_.g.idzelvo_notificacion.clear();
  app_.g.redes_wifi.clear();
  app_.g.tipo_dispositivo.clear();
  app_.datos = Datos{};
  inicializar_variables(app_.datos, app_.g, app_.log, app_.rt.prefs);
  // 6. Modules, in their loading order; those not named have nothing to do at load.
  app_.store->open();
  app_.funcionesaddzelvo->cargarModulo();
  app_.store->usuariosendb();  // the homes module
  app_.store->listadousuarios();
  app_.store->SQLtoVariables();
  // 7. Tear-downs.
  app_.funcionespersi->borrarescenaprincipal();
  app_.funcionesprin->borrarescenaprincipal();
  app_.funcionesaddzelvo->borrarescenaprincipal();
  app_.funcionesajustes->borrarescenaprincipal();
  app_.funcioneszelvo->borrarescenaprincipal();
  app_.funcionesusuarios->borrarescenaprincipal();
  app_.funcionesestadisticas->borrarescenaprincipal();
  // 8. The push handler.
  pushInstalled_ = true;
  escenaprincipal();
}

rt::Obj StartSequence::textoCentrado(rt::Obj parent, const std::string& text, float y) {
  rt::Obj t = app_.rt.scene.text(parent, rt::TextSpec{text, rt::kAppFont, 30, 0, 0, palette::kText});
  t.pos(360 - t.width() / 2, y);
  return t;
}

rt::Obj StartSequence::textos() {
  if (!textos_) textos_ = app_.rt.scene.group(app_.rt.scene.root());
  return textos_;
}

void StartSequence::escenaprincipal() {
  // 9. Start texts, in place of those of the previous run.
  textos_.remove();
  const std::string ultima = app_.rt.prefs.get("app", "ult_ventana").value_or("");
  textoCentrado(textos(), " Inicio Principal " + app_.rt.device.model, 112);
  ultimaVentana_ = textoCentrado(textos(), " Ultima Ventana: " + ultima, 139);
  // 10, 11.
  app_.store->Iniciotabladatos();
  app_.store->SQLtoVariables();
  // 12.
  que_ventana_abrir();
}

void StartSequence::que_ventana_abrir() {
  const std::optional<std::string> stored = app_.rt.prefs.get("app", "ult_ventana");
  const std::string ultima = stored.value_or("");
  app_.log.info_con("Ultima Ventana: " + ultima, 4);
  app_.log.info_con("Ultima Ventana: " + ultima, 3);
  // Drawn at step 9 already: the same text, so it is written anew rather than twice.
  if (ultimaVentana_) {
    ultimaVentana_.text(" Ultima Ventana: " + ultima);
    ultimaVentana_.pos(360 - ultimaVentana_.width() / 2, 139);
  } else {
    ultimaVentana_ = textoCentrado(textos(), " Ultima Ventana: " + ultima, 139);
  }

  BottomBar& bar = *app_.funcionesbotonesinferiores;
  if (app_.datos.user && app_.datos.pass) {
    app_.discovery->comprobar_tipo_de_dispositivos();
    app_.rt.scene.text(textos(), rt::TextSpec{" Ultima Ventana dentro de datos.user no nulo" + ultima, rt::kAppFont,
                                              30, 295, 177, palette::kText});
    Screen* screen = app_.funcionesprin.get();
    int position = 1;
    if (ultima == "persi") {
      screen = app_.funcionespersi.get();
      position = 2;
    } else if (ultima == "medidor") {
      screen = app_.funcionesmedidor.get();
      position = 3;
    }
    app_.datos.pos_ventana = position;
    bar.escenaprincipal();
    bar.limpiarprevia();
    inicializar_variables_cambio_de_tipo(app_.datos, app_.g, app_.log);
    screen->escenaprincipal();
  } else {
    app_.log.info_con("No hay ninguna vivienda guardada", 3);
    // Whatever screen is built goes first, so that one screen is built afterwards.
    bar.limpiarprevia();
    app_.funcionesaddzelvo->escenaprincipal();
  }
}

void StartSequence::onPush(const rt::PushEvent& e) {
  if (e.type == "remote") {
    // Cut by bytes at floor(0.33 L) and floor(0.66 L), in whole numbers.
    const size_t n = e.alert.size();
    const size_t a = n * 33 / 100, b = n * 66 / 100;
    app_.notices->aviso(NoticeSpec{"Notificacion Recibida",
                                   {byteRange(e.alert, 1, a), byteRange(e.alert, a + 1, b),
                                    byteRange(e.alert, b + 1, n), " ", " "},
                                   120, 350, 400, 500, "a"});
    app_.rt.audio.play("tono.mp3");
  } else if (e.type == "remoteRegistration") {
    registro_.remove();
    registro_ = textoCentrado(app_.rt.scene.root(), "Registro Remoto Realizado", 182);
  }
  // "local": nothing.
}

}  // namespace zelvo
