#include "screens/device/DeviceScreen.h"

#include <algorithm>

#include "core/Debounce.h"
#include "core/DeviceState.h"
#include "core/Navigation.h"
#include "core/Notices.h"
#include "core/Palette.h"
#include "screens/device/DeviceFormat.h"
#include "screens/device/DeviceScreenState.h"
#include "service/Cloud.h"
#include "service/Commands.h"
#include "service/Messages.h"
#include "service/Registration.h"
#include "shell/BottomBar.h"
#include "shell/Context.h"
#include "shell/Widgets.h"

namespace zelvo {

namespace {

constexpr int64_t kLoadingCheckMs = 250;
constexpr float kNameSize = 56, kNameMinSize = 34, kNameMaxWidth = 560;
constexpr float kHighestBlockTop = 166;
constexpr float kLineSize = 21, kLineMinSize = 15, kLineMaxWidth = 650;
constexpr float kDot = 12;
constexpr float kCardTextWidth = 530;

}  // namespace

DeviceScreen::DeviceScreen(Context& ctx, DeviceScreenState& dev, DeviceScreenDesc desc)
    : ctx_(ctx), dev_(dev), desc_(std::move(desc)) {}

void DeviceScreen::escenaprincipal() {
  ctx_.nav.setCurrent(desc_.ventana);
  ctx_.rt.prefs.set("app", "ult_ventana", desc_.ventana);
  alConstruir();
  enterDeviceScreen(ctx_.datos, ctx_.g);
  nuevoTodo();
  dev_.mov_izquierda = -1;
  dev_.sondeos_pendiente = 0;
  dev_.reintento_timer.cancel();
  dev_.reintento_ms = 0;
  dev_.pregunta_parada = 0;
  dev_.esperando_nuevo = false;
  ctx_.bar.escenaprincipal();
  arrancarSondeo();
  dev_.linea_carga_timer = ctx_.rt.timers.every(kLoadingCheckMs, [this] { vigilarCarga(); });
  mostrarCarga();
}

void DeviceScreen::arrancarSondeo() {
  dev_.num_conexion_datos = 0;
  dev_.reloj_repeticion = ctx_.rt.timers.every(ctx_.g.frecuencia_actualizacion_datos, [this] {
    // Counted before the tick, so that its redraw shows the line at the third poll.
    dev_.sondeos_pendiente = cambioPendiente() ? dev_.sondeos_pendiente + 1 : 0;
    tick();
  });
  dev_.primera_vez_reloj_repeticion = ctx_.rt.timers.every(desc_.firstLoadMs, [this] { tick(); });
}

void DeviceScreen::borrarescenaprincipal() {
  dev_.todo.remove();
  dev_.reloj_repeticion.cancel();
  dev_.primera_vez_reloj_repeticion.cancel();
  dev_.enviar_datos_tempsel_timer.cancel();
  dev_.pintar_temp_timer.cancel();
  dev_.pintar_modo_timer.cancel();
  dev_.esperando_respuesta_z.cancel();
  dev_.linea_carga_timer.cancel();
  dev_.reintento_timer.cancel();
  dev_.reintento_ms = 0;
  dev_.pregunta_parada = 0;
  dev_.mensaje_mostrado = 0;
  dev_.mov_izquierda = -1;
  leaveDeviceScreen(ctx_.datos, ctx_.g);
}

void DeviceScreen::alEstado(const StatusEvent& e) {
  switch (e.what) {
    case StatusEvent::What::SinConexion:
      dev_.aviso_sin_conexion = ctx_.notices.aviso(sinConexionNotice());
      break;
    case StatusEvent::What::SinDispositivos:
      sinDispositivos();
      break;
    case StatusEvent::What::Aplicado:
      // Only an answer to a slow ask counts (a reply to the tick that stopped
      // polling keeps the stop), and only when the screen can show it.
      if (reintentando() && dev_.reintento_enviado) recuperarSiPuede();
      if (e.outcome.modeConfirmed) dev_.pintar_modo_timer.cancel();
      if (e.outcome.targetConfirmed) dev_.pintar_temp_timer.cancel();
      // A mode change that ends is shown at once too, not only at the next full redraw.
      if (e.outcome.targetConfirmed || e.outcome.modeChangeEnded) actualizarEstado();
      break;
  }
}

bool DeviceScreen::cambioPendiente() const { return ctx_.g.cambiando_temp == 1 || ctx_.datos.cargando_modo == 1; }

bool DeviceScreen::sinRespuesta() const { return cambioPendiente() && dev_.sondeos_pendiente >= kPollsWithoutAnswer; }

void DeviceScreen::dibujarSinRespuesta(rt::Obj& group, float right, float y, bool badge) {
  if (!sinRespuesta()) return;
  rt::Scene& scene = ctx_.rt.scene;
  constexpr float kPad = 12;
  rt::Obj text = textoDerecha(
      scene, group, rt::TextDesc{"Sin respuesta del dispositivo", rt::kSystemBoldFont, 19, 0, y, palette::kWarn},
      right - (badge ? kPad : 0));
  if (!badge) return;
  // Over the edges of the cards around it: on a pill of its own.
  rt::Obj pill = scene.roundedRect(group, text.x() - kPad, y - 3, text.width() + 2 * kPad, text.height() + 6,
                                   (text.height() + 6) / 2);
  pill.fill(palette::kPanel).stroke(palette::kWarn, 2);
  text.toFront();
}

bool DeviceScreen::reintentando() const { return dev_.reintento_ms > 0; }

void DeviceScreen::pararSondeo(uint64_t pregunta) {
  dev_.reloj_repeticion.cancel();
  dev_.primera_vez_reloj_repeticion.cancel();
  if (pregunta != 0) dev_.pregunta_parada = pregunta;
  if (reintentando()) return;  // already asking slowly
  dev_.reintento_enviado = false;
  dev_.reintento_ms = kFirstRetryMs;
  programarReintento();
  // The problem line says why nothing moves, also over data shown before; a
  // question raised on stopping stays above it.
  mostrarCarga();
  ctx_.notices.alFrente();
}

void DeviceScreen::programarReintento() {
  dev_.reintento_timer = ctx_.rt.timers.after(dev_.reintento_ms, [this] {
    dev_.reintento_ms = std::min(dev_.reintento_ms * 2, kLastRetryMs);
    reintentar();
  });
}

void DeviceScreen::reintentar() {
  ctx_.log.info_con("Sin datos: preguntamos de nuevo", 3);
  pedirEstado();
  dev_.reintento_enviado = true;
  programarReintento();
}

void DeviceScreen::recuperarSiPuede() {
  const Datos& d = ctx_.datos;
  // The question raised on stopping and the no-connection notice no longer hold
  // once the service answers; any other notice keeps the screen paused.
  const uint64_t shown = ctx_.notices.mostrado();
  const bool caducado = shown != 0 && (shown == dev_.pregunta_parada || shown == dev_.aviso_sin_conexion);
  if (!d.user || !d.zona || !d.idzelvo || ctx_.g.ventana != desc_.ventana) return;
  if (d.aviso_mostrado != "NO" && !caducado) return;
  if (caducado) {
    dev_.esperando_respuesta_z.cancel();
    ctx_.notices.quitar();
  }
  dev_.reintento_timer.cancel();
  dev_.reintento_ms = 0;
  dev_.pregunta_parada = 0;
  arrancarSondeo();
  if (carga_.alive()) {
    refrescarCarga();
    dev_.linea_carga_timer = ctx_.rt.timers.every(kLoadingCheckMs, [this] { vigilarCarga(); });
  }
}

bool DeviceScreen::esperarNuevoDispositivo() {
  if (!ctx_.registration.reciente()) {
    dev_.esperando_nuevo = false;
    return false;
  }
  if (!dev_.esperando_nuevo) ctx_.log.info_con("Sin datos todavia: esperando a que el nuevo dispositivo se conecte", 3);
  dev_.esperando_nuevo = true;
  dev_.primera_vez_reloj_repeticion.cancel();
  refrescarCarga();
  return true;
}

bool DeviceScreen::rehaceBase() const { return ctx_.g.cambiando_temp == 0; }

bool DeviceScreen::hayDatos() const {
  const Datos& d = ctx_.datos;
  return d.user && d.zona && d.idzelvo && ctx_.g.ventana == desc_.ventana && d.aviso_mostrado == "NO";
}

bool DeviceScreen::construida() const { return ctx_.g.ventana == desc_.ventana && dev_.todo.alive(); }

bool DeviceScreen::sondeoParado() const {
  return !dev_.reloj_repeticion.active() && !dev_.primera_vez_reloj_repeticion.active();
}

void DeviceScreen::conDatos() {
  dev_.primera_vez_reloj_repeticion.cancel();
  // A finger that is down keeps its touch: the scene hands the rest of it to the
  // control that the redraw puts where the finger came down.
  redibujadoCompleto();
}

void DeviceScreen::nuevoTodo() {
  rt::Scene& scene = ctx_.rt.scene;
  dev_.todo.remove();
  dev_.todo = scene.group(scene.root());
  dev_.color_base_fondo = scene.image(dev_.todo, "images/color_fondo.png", 0, 0, 720, 1280);
  ctx_.bar.fondoDeslizable(dev_.color_base_fondo);
}

void DeviceScreen::redibujadoCompleto() {
  Datos& d = ctx_.datos;
  if (d.mensaje_encontrado != 0 || d.aviso_mostrado == "SI") return;
  if (rehaceBase()) {
    nuevoTodo();
    dibujarBase();
  }
  ctx_.bar.escenaprincipal();
  if (takeZoneChange(d)) ctx_.commands.enviamos_heat_beat();
  if (d.user && d.zona && d.idzelvo && ctx_.g.ventana == desc_.ventana) {
    carga_.remove();
    if (dev_.mensaje_mostrado == 0) {
      ctx_.messages.mostrar_mensajes();
      dev_.mensaje_mostrado = 1;
    }
    redibujarEstado();
    dibujarLista();
  }
  // The screen's groups were made after any notice on screen: keep it on top.
  ctx_.notices.alFrente();
}

float DeviceScreen::alturaBloque() const { return std::max(float(ctx_.g.altura_centro), kHighestBlockTop); }

void DeviceScreen::dibujarNombreYConexion(rt::Obj& group, float top) {
  rt::Scene& scene = ctx_.rt.scene;
  const Datos& d = ctx_.datos;
  group.remove();
  group = scene.group(dev_.todo);
  if (d.zona) {
    const float size = tamanoQueCabe(scene.metrics(), rt::kAppFont, kNameSize, kNameMinSize, *d.zona, kNameMaxWidth);
    const std::string name = recortar(scene.metrics(), rt::kAppFont, size, *d.zona, kNameMaxWidth);
    textoCentrado(scene, group, rt::TextDesc{name, rt::kAppFont, size, 0, top, palette::kPrimaryDark}, 360);
  }
  if (!d.fecha) return;
  const bool on = conectado(ctx_.rt.wall.now(), d.fecha_ult_datos);
  const std::string state = desc_.deviceWord + (on ? " Conectado a Internet " : " Desconectado de Internet ");
  const std::string when = " Ult. Act.:" + horaUltimaActualizacion(*d.fecha);
  float size = kLineSize;
  auto width = [&](float s) {
    return kDot + 8 + scene.metrics().measure(rt::kSystemFont, s, state).width +
           scene.metrics().measure(rt::kSystemFont, s, when).width;
  };
  while (size > kLineMinSize && width(size) > kLineMaxWidth) size -= 1;
  const float y = top + 76;
  float x = 360 - width(size) / 2;
  rt::Obj stateText =
      scene.text(group, rt::TextDesc{state, rt::kSystemFont, size, 0, y, on ? palette::kOk : palette::kWarn});
  scene.circle(group, x, y + (stateText.height() - kDot) / 2, kDot / 2).fill(on ? palette::kOk : palette::kWarn);
  x += kDot + 8;
  stateText.pos(x, y);
  scene.text(group, rt::TextDesc{when, rt::kSystemFont, size, x + stateText.width(), y, palette::kTextMuted});
}

void DeviceScreen::mostrarCarga() {
  if (!dev_.todo.alive()) return;
  const Datos& d = ctx_.datos;
  const auto lines = lineaCarga(d.fallo_user, sondeoParado(), d.user.value_or(""), dev_.esperando_nuevo);
  const std::string key = lines[0] + "\n" + lines[1];
  if (carga_.alive() && key == cargaTexto_) return;
  rt::Scene& scene = ctx_.rt.scene;
  carga_.remove();
  carga_ = scene.group(dev_.todo);
  cargaTexto_ = key;
  const bool problem = !lines[1].empty() && !dev_.esperando_nuevo;
  constexpr float kTop = 520;
  const bool twoLines = !lines[1].empty();
  rt::Obj card = scene.roundedRect(carga_, 80, kTop, 560, twoLines ? 150 : 110, 24);
  card.fill(palette::kPanel).stroke(palette::kPanelBorder, 2);
  // While the screen asks slowly, a touch on the line asks at once.
  card.onTouch([this](const rt::TouchEvent& e) {
    if (e.phase == rt::Phase::Ended && reintentando() && acceptTouch(ctx_.g, e)) {
      dev_.reintento_timer.cancel();
      reintentar();
    }
    return true;
  });
  rt::Obj first = textoCentrado(
      scene, carga_, rt::TextDesc{lines[0], rt::kAppFont, 34, 0, 0, problem ? palette::kWarn : palette::kPrimaryDark},
      360);
  rt::Obj second;
  if (!lines[1].empty()) {
    rt::TextDesc desc{lines[1], rt::kSystemFont, 26, 0, 0, palette::kTextMuted};
    desc.size = tamanoQueCabe(scene.metrics(), desc.font.c_str(), desc.size, 18, desc.text, kCardTextWidth);
    second = textoCentrado(scene, carga_, desc, 360);
  }
  // Both lines centred in the card, 8 points apart.
  const float block = first.height() + (twoLines ? 8 + second.height() : 0);
  const float y = kTop + (card.height() - block) / 2;
  first.pos(first.x(), y);
  second.pos(second.x(), y + first.height() + 8);
}

void DeviceScreen::refrescarCarga() {
  if (carga_.alive()) mostrarCarga();
}

void DeviceScreen::vigilarCarga() {
  // Ends once the data is drawn (the full redraw removed the line), when another
  // screen is built, or once polling has stopped and the line says so.
  if (!construida() || !carga_.alive()) {
    dev_.linea_carga_timer.cancel();
    return;
  }
  refrescarCarga();
  if (sondeoParado()) dev_.linea_carga_timer.cancel();
}

}  // namespace zelvo
