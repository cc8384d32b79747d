#include "shell/StartSequence.h"

#include "core/DeviceTable.h"
#include "core/Format.h"
#include "core/Navigation.h"
#include "core/Notices.h"
#include "core/Palette.h"
#include "core/SharedState.h"
#include "core/Ventana.h"
#include "service/Discovery.h"
#include "service/PushTopics.h"
#include "shell/BottomBar.h"
#include "shell/Context.h"
#include "store/Store.h"

namespace zelvo {

StartSequence::StartSequence(Context& ctx) : ctx_(ctx) {}

void StartSequence::startUp() {
  // 1. The status bar and the top-left anchor: the runtime has neither to set.
  // 2. Programme and profile globals.
  ctx_.state.resetProfiles();
  // 3. Push registration; the handler acts once installed (step 8).
  ctx_.rt.push.registerForPush([this](const rt::PushEvent& e) {
    if (pushInstalled_) onPush(e);
  });
  // 4. First run: both preferences in one write.
  if (!ctx_.rt.prefs.get("app", "notify_enc"))
    ctx_.rt.prefs.set("app", {{"notify_enc", "NO"}, {"ult_ventana", std::string(ventana::principal)}});
  // 5. Shared containers and `datos`, then the full reset.
  ctx_.state.resetForStart(ctx_.rt.prefs);
  // 6. Modules, in their loading order; those not named have nothing to do at load.
  ctx_.store.open();
  ctx_.nav.loadModule(ventana::addzelvo);
  ctx_.store.usuariosendb();  // the homes module
  ctx_.store.listadousuarios();
  ctx_.store.SQLtoVariables();
  // 7. Tear-downs.
  ctx_.nav.close(ventana::persi);
  ctx_.nav.close(ventana::principal);
  ctx_.nav.close(ventana::addzelvo);
  ctx_.nav.close(ventana::ajustes);
  ctx_.nav.close(ventana::zelvo);
  ctx_.nav.close(ventana::usuarios);
  ctx_.nav.close(ventana::estadisticas);
  // 8. The push handler.
  pushInstalled_ = true;
  escenaprincipal();
}

rt::Obj StartSequence::centredText(rt::Obj parent, const std::string& text, float y) {
  rt::Obj t = ctx_.rt.scene.text(parent, rt::TextDesc{text, rt::kAppFont, 30, 0, 0, palette::kText});
  t.pos(360 - t.width() / 2, y);
  return t;
}

rt::Obj StartSequence::startTexts() {
  if (!startTexts_) startTexts_ = ctx_.rt.scene.group(ctx_.rt.scene.root());
  return startTexts_;
}

void StartSequence::escenaprincipal() {
  // 9. Start texts, in place of those of the previous run.
  startTexts_.remove();
  const std::string lastScreen = ctx_.rt.prefs.get("app", "ult_ventana").value_or("");
  centredText(startTexts(), " Inicio Principal " + ctx_.rt.device.model, 112);
  lastScreenText_ = centredText(startTexts(), " Ultima Ventana: " + lastScreen, 139);
  // 10, 11.
  ctx_.store.Iniciotabladatos();
  ctx_.store.SQLtoVariables();
  // Another home's topics give way to this one's.
  ctx_.pushTopics.onHomeLoaded();
  // 12.
  que_ventana_abrir();
}

void StartSequence::que_ventana_abrir() {
  const std::optional<std::string> stored = ctx_.rt.prefs.get("app", "ult_ventana");
  const std::string lastScreen = stored.value_or("");
  ctx_.log.info_con("Ultima Ventana: " + lastScreen, 4);
  ctx_.log.info_con("Ultima Ventana: " + lastScreen, 3);
  // Drawn at step 9 already: the same text, so it is written anew rather than twice.
  if (lastScreenText_) {
    lastScreenText_.text(" Ultima Ventana: " + lastScreen);
    lastScreenText_.pos(360 - lastScreenText_.width() / 2, 139);
  } else {
    lastScreenText_ = centredText(startTexts(), " Ultima Ventana: " + lastScreen, 139);
  }

  BottomBar& bar = ctx_.bar;
  if (ctx_.datos.user && ctx_.datos.pass) {
    ctx_.discovery.comprobar_tipo_de_dispositivos();
    ctx_.rt.scene.text(startTexts(), rt::TextDesc{" Ultima Ventana dentro de datos.user no nulo" + lastScreen,
                                                  rt::kAppFont, 30, 295, 177, palette::kText});
    // The last device screen, or the thermostat's.
    const DeviceType* last = deviceTypeOfScreen(lastScreen);
    const DeviceType& type = last ? *last : deviceType(DeviceKind::Thermostat);
    const std::string_view screen = type.ventana;
    ctx_.state.selectDeviceType(type);
    bar.escenaprincipal();
    bar.limpiarprevia();
    ctx_.state.inicializar_variables_cambio_de_tipo();
    ctx_.nav.open(screen);
  } else if (ctx_.datos.user) {
    // A stored home without its password (an earlier version could leave one):
    // nothing is sent with an empty one; the homes screen asks for it.
    ctx_.log.info_con("La vivienda actual no tiene contraseña: se pide en Viviendas", 3);
    ctx_.state.selectHomeSection(HomeSection::seleccion);
    bar.limpiarprevia();
    ctx_.nav.open(ventana::usuarios);
  } else {
    ctx_.log.info_con("No hay ninguna vivienda guardada", 3);
    // Whatever screen is built goes first, so that one screen is built afterwards.
    bar.limpiarprevia();
    ctx_.nav.open(ventana::addzelvo);
  }
}

void StartSequence::onPush(const rt::PushEvent& e) {
  if (e.type == "remote") {
    const std::array<std::string, 3> lines = ctx_.notices.alertLines(e.alert);
    ctx_.notices.aviso(
        NoticeDesc{"Notificacion Recibida", {lines[0], lines[1], lines[2], " ", " "}, 120, 350, 400, 500, "a"});
    ctx_.rt.audio.play("tono.mp3");
  } else if (e.type == "remoteRegistration") {
    remoteText_.remove();
    // Beneath every screen, as the start texts are: the screen built covers it.
    remoteText_ = centredText(ctx_.rt.scene.root(), "Registro Remoto Realizado", 182);
    remoteText_.toBack();
  }
  // "local": nothing.
}

}  // namespace zelvo
