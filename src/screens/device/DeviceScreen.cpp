#include "screens/device/DeviceScreen.h"

#include <algorithm>
#include <utility>

#include "core/DeviceState.h"
#include "core/Format.h"
#include "core/Navigation.h"
#include "core/Notices.h"
#include "core/Palette.h"
#include "core/SharedState.h"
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
constexpr float kHighestBlockTop = 178;
constexpr float kLineSize = 21, kLineMinSize = 15, kLineMaxWidth = 650;
constexpr float kDot = 12;
constexpr float kCardTextWidth = 530;

}  // namespace

DeviceScreen::DeviceScreen(Context& ctx, DeviceScreenState& dev, DeviceScreenDesc desc)
    : ctx_(ctx), dev_(dev), desc_(std::move(desc)) {}

void DeviceScreen::escenaprincipal() {
  ctx_.nav.setCurrent(desc_.ventana);
  ctx_.rt.prefs.set("app", "ult_ventana", desc_.ventana);
  onBuilt();
  ctx_.state.enterDeviceScreen();
  rebuildAll();
  dev_.mov_izquierda = -1;
  dev_.pendingPolls = 0;
  dev_.retryTimer.cancel();
  dev_.retryMs = 0;
  dev_.stopQuestion = 0;
  dev_.awaitingNewDevice = false;
  dev_.serviceUnreachable = false;
  ctx_.bar.escenaprincipal();
  ctx_.bar.warmData();
  warmData();
  startPolling();
  dev_.loadingLineTimer = ctx_.rt.timers.every(kLoadingCheckMs, [this] { watchLoading(); });
  showLoading();
}

void DeviceScreen::startPolling() {
  dev_.num_conexion_datos = 0;
  dev_.reloj_repeticion = ctx_.rt.timers.every(ctx_.g.frecuencia_actualizacion_datos, [this] {
    // Counted before the tick, so that its redraw shows the line at the third poll.
    dev_.pendingPolls = changePending() ? dev_.pendingPolls + 1 : 0;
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
  dev_.loadingLineTimer.cancel();
  dev_.retryTimer.cancel();
  dev_.retryMs = 0;
  dev_.stopQuestion = 0;
  dev_.mensaje_mostrado = 0;
  dev_.mov_izquierda = -1;
  ctx_.state.leaveDeviceScreen();
}

void DeviceScreen::onStatus(const StatusEvent& e) {
  if (e.what == StatusEvent::What::NoConnection) {
    dev_.serviceUnreachable = true;
    noConnection();
    redrawConnectionLine();
    return;
  }
  // The service answered: what the screen shows is no longer stale.
  const bool wasUnreachable = std::exchange(dev_.serviceUnreachable, false);
  if (wasUnreachable) redrawConnectionLine();
  if (e.what == StatusEvent::What::NoDevices) {
    noDevices();
    return;
  }
  if (retrying()) {
    // Only an answer to a slow ask counts (a reply to the tick that stopped
    // polling keeps the stop), and only when the screen can show it.
    if (dev_.retrySent) recoverIfPossible();
  } else if (dev_.noConnectionSerial != 0 && ctx_.notices.shownSerial() == dev_.noConnectionSerial) {
    // The no-connection notice no longer holds: it goes, and the reply shows at
    // once rather than at the next tick.
    ctx_.notices.dismiss();
    dev_.noConnectionSerial = 0;
    if (hasData()) showData();
  }
  if (e.outcome.modeConfirmed) dev_.pintar_modo_timer.cancel();
  if (e.outcome.targetConfirmed) dev_.pintar_temp_timer.cancel();
  // A mode change that ends is shown at once too, not only at the next full redraw.
  if (e.outcome.targetConfirmed || e.outcome.modeChangeEnded) refreshValues();
}

bool DeviceScreen::changePending() const { return ctx_.g.cambiando_temp == 1 || ctx_.datos.cargando_modo == 1; }

bool DeviceScreen::noReply() const { return changePending() && dev_.pendingPolls >= kPollsWithoutAnswer; }

std::string DeviceScreen::targetText(double value) const { return numberText(value); }

std::string DeviceScreen::noReplyText() const {
  const Datos& d = ctx_.datos;
  switch (pendingAnswer(d, ctx_.g, dev_.reportWhenSent)) {
    case PendingAnswer::OtherMode:
      return "El dispositivo indica " + modeText(*d.modo);
    case PendingAnswer::OtherTarget:
      return "El dispositivo indica " + targetText(*d.tempsel);
    case PendingAnswer::Silence:
      break;
  }
  return "Sin respuesta del dispositivo";
}

void DeviceScreen::drawNoReply(rt::Obj& group, float right, float y, bool badge) {
  if (!noReply()) return;
  rt::Scene& scene = ctx_.rt.scene;
  constexpr float kPad = 12;
  rt::Obj text =
      rightAlignedText(scene, group, rt::TextDesc{noReplyText(), rt::kSystemBoldFont, 19, 0, y, palette::kWarn},
                       right - (badge ? kPad : 0));
  if (!badge) return;
  // Over the edges of the cards around it: on a pill of its own.
  rt::Obj pill = scene.roundedRect(group, text.x() - kPad, y - 3, text.width() + 2 * kPad, text.height() + 6,
                                   (text.height() + 6) / 2);
  pill.fill(palette::kPanel).stroke(palette::kWarn, 2);
  text.toFront();
}

bool DeviceScreen::retrying() const { return dev_.retryMs > 0; }

void DeviceScreen::stopPolling(uint64_t question) {
  dev_.reloj_repeticion.cancel();
  dev_.primera_vez_reloj_repeticion.cancel();
  if (question != 0) dev_.stopQuestion = question;
  if (retrying()) return;  // already asking slowly
  dev_.retrySent = false;
  dev_.retryMs = kFirstRetryMs;
  scheduleRetry();
  // The problem line says why nothing moves, also over data shown before; a
  // question raised on stopping stays above it.
  showLoading();
  ctx_.notices.bringToFront();
}

void DeviceScreen::scheduleRetry() {
  dev_.retryTimer = ctx_.rt.timers.after(dev_.retryMs, [this] {
    dev_.retryMs = std::min(dev_.retryMs * 2, kLastRetryMs);
    retry();
  });
}

void DeviceScreen::retry() {
  ctx_.log.info_con("Sin datos: preguntamos de nuevo", 3);
  requestStatus();
  dev_.retrySent = true;
  scheduleRetry();
}

void DeviceScreen::recoverIfPossible() {
  const Datos& d = ctx_.datos;
  // The question raised on stopping and the no-connection notice no longer hold
  // once the service answers; any other notice keeps the screen paused.
  const uint64_t shown = ctx_.notices.shownSerial();
  const bool stale = shown != 0 && (shown == dev_.stopQuestion || shown == dev_.noConnectionSerial);
  if (!d.user || !d.zona || !d.idzelvo || ctx_.g.ventana != desc_.ventana) return;
  if (d.aviso_mostrado != "NO" && !stale) return;
  if (stale) {
    dev_.esperando_respuesta_z.cancel();
    ctx_.notices.dismiss();
  }
  dev_.retryTimer.cancel();
  dev_.retryMs = 0;
  dev_.stopQuestion = 0;
  startPolling();
  if (loadingLine_.alive()) {
    refreshLoading();
    dev_.loadingLineTimer = ctx_.rt.timers.every(kLoadingCheckMs, [this] { watchLoading(); });
  }
}

bool DeviceScreen::awaitNewDevice() {
  if (!ctx_.registration.registeredRecently()) {
    dev_.awaitingNewDevice = false;
    return false;
  }
  if (!dev_.awaitingNewDevice)
    ctx_.log.info_con("Sin datos todavia: esperando a que el nuevo dispositivo se conecte", 3);
  dev_.awaitingNewDevice = true;
  dev_.primera_vez_reloj_repeticion.cancel();
  refreshLoading();
  return true;
}

bool DeviceScreen::rebuildBase() const { return ctx_.g.cambiando_temp == 0; }

bool DeviceScreen::hasData() const {
  const Datos& d = ctx_.datos;
  return d.user && d.zona && d.idzelvo && ctx_.g.ventana == desc_.ventana && d.aviso_mostrado == "NO";
}

bool DeviceScreen::isBuilt() const { return ctx_.g.ventana == desc_.ventana && dev_.todo.alive(); }

bool DeviceScreen::isPollingStopped() const {
  return !dev_.reloj_repeticion.active() && !dev_.primera_vez_reloj_repeticion.active();
}

void DeviceScreen::showData() {
  dev_.primera_vez_reloj_repeticion.cancel();
  // A finger that is down keeps its touch: the scene hands the rest of it to the
  // control that the redraw puts where the finger came down.
  fullRedraw();
}

void DeviceScreen::rebuildAll() {
  rt::Scene& scene = ctx_.rt.scene;
  dev_.todo.remove();
  dev_.todo = scene.group(scene.root());
  dev_.color_base_fondo = scene.image(dev_.todo, "images/color_fondo.png", 0, 0, 720, 1280);
  ctx_.bar.setSwipeBackground(dev_.color_base_fondo);
}

void DeviceScreen::fullRedraw() {
  const Datos& d = ctx_.datos;
  if (d.mensaje_encontrado != 0 || d.aviso_mostrado == "SI") return;
  if (rebuildBase()) {
    rebuildAll();
    drawBase();
  }
  ctx_.bar.escenaprincipal();
  if (ctx_.state.takeZoneChange()) ctx_.commands.enviamos_heat_beat();
  if (d.user && d.zona && d.idzelvo && ctx_.g.ventana == desc_.ventana) {
    loadingLine_.remove();
    if (dev_.mensaje_mostrado == 0) {
      ctx_.messages.mostrar_mensajes();
      dev_.mensaje_mostrado = 1;
    }
    redrawStatus();
    drawDeviceList();
  }
  // The screen's groups were made after any notice on screen: keep it on top.
  ctx_.notices.bringToFront();
}

float DeviceScreen::blockHeight() const { return std::max(float(ctx_.g.altura_centro), kHighestBlockTop); }

void DeviceScreen::drawNameAndConnection(rt::Obj& group, float top) {
  rt::Scene& scene = ctx_.rt.scene;
  const Datos& d = ctx_.datos;
  group.remove();
  group = scene.group(dev_.todo);
  if (d.zona) {
    const float size = sizeThatFits(scene.metrics(), rt::kAppFont, kNameSize, kNameMinSize, *d.zona, kNameMaxWidth);
    const std::string name = cutToFit(scene.metrics(), rt::kAppFont, size, *d.zona, kNameMaxWidth);
    centredText(scene, group, rt::TextDesc{name, rt::kAppFont, size, 0, top, palette::kPrimaryDark}, 360);
  }
  connectionGroup_ = group;
  connectionTop_ = top + 76;
  drawConnectionLine();
}

void DeviceScreen::redrawConnectionLine() {
  if (isBuilt() && connectionGroup_.alive()) drawConnectionLine();
}

void DeviceScreen::drawConnectionLine() {
  rt::Scene& scene = ctx_.rt.scene;
  const Datos& d = ctx_.datos;
  connectionLine_.remove();
  if (!d.fecha) return;
  connectionLine_ = scene.group(connectionGroup_);
  const bool on = isConnected(ctx_.rt.wall.now(), d.fecha_ult_datos);
  const std::string state = desc_.deviceWord + (on ? " Conectado a Internet " : " Desconectado de Internet ");
  const std::string when = " Ult. Act.:" + lastUpdateTime(*d.fecha);
  // While the service cannot be reached the line is as the last reply left it:
  // greyed, as stale.
  const bool stale = dev_.serviceUnreachable;
  const rt::Color stateColor = stale ? palette::kPending : on ? palette::kOk : palette::kWarn;
  const rt::Color whenColor = stale ? palette::kPending : palette::kTextMuted;
  float size = kLineSize;
  auto width = [&](float s) {
    return kDot + 8 + scene.metrics().measure(rt::kSystemFont, s, state).width +
           scene.metrics().measure(rt::kSystemFont, s, when).width;
  };
  while (size > kLineMinSize && width(size) > kLineMaxWidth) size -= 1;
  const float y = connectionTop_;
  float x = 360 - width(size) / 2;
  rt::Obj stateText = scene.text(connectionLine_, rt::TextDesc{state, rt::kSystemFont, size, 0, y, stateColor});
  scene.circle(connectionLine_, x, y + (stateText.height() - kDot) / 2, kDot / 2).fill(stateColor);
  x += kDot + 8;
  stateText.pos(x, y);
  scene.text(connectionLine_, rt::TextDesc{when, rt::kSystemFont, size, x + stateText.width(), y, whenColor});
}

void DeviceScreen::showLoading() {
  if (!dev_.todo.alive()) return;
  const Datos& d = ctx_.datos;
  const auto lines = loadingLine(d.fallo_user, isPollingStopped(), d.user.value_or(""), dev_.awaitingNewDevice);
  const std::string key = lines[0] + "\n" + lines[1];
  if (loadingLine_.alive() && key == loadingText_) return;
  rt::Scene& scene = ctx_.rt.scene;
  loadingLine_.remove();
  loadingLine_ = scene.group(dev_.todo);
  loadingText_ = key;
  const bool problem = !lines[1].empty() && !dev_.awaitingNewDevice;
  constexpr float kTop = 520;
  const bool twoLines = !lines[1].empty();
  rt::Obj card = scene.roundedRect(loadingLine_, 80, kTop, 560, twoLines ? 150 : 110, 24);
  card.fill(palette::kPanel).stroke(palette::kPanelBorder, 2);
  // While the screen asks slowly, a touch on the line asks at once.
  card.onTouch([this](const rt::TouchEvent& e) {
    if (e.phase == rt::Phase::Ended && retrying() && ctx_.state.acceptTouch(e)) {
      dev_.retryTimer.cancel();
      retry();
    }
    return true;
  });
  rt::Obj first = centredText(
      scene, loadingLine_,
      rt::TextDesc{lines[0], rt::kAppFont, 34, 0, 0, problem ? palette::kWarn : palette::kPrimaryDark}, 360);
  rt::Obj second;
  if (!lines[1].empty()) {
    rt::TextDesc desc{lines[1], rt::kSystemFont, 26, 0, 0, palette::kTextMuted};
    desc.size = sizeThatFits(scene.metrics(), desc.font.c_str(), desc.size, 18, desc.text, kCardTextWidth);
    second = centredText(scene, loadingLine_, desc, 360);
  }
  // Both lines centred in the card, 8 points apart.
  const float block = first.height() + (twoLines ? 8 + second.height() : 0);
  const float y = kTop + (card.height() - block) / 2;
  first.pos(first.x(), y);
  second.pos(second.x(), y + first.height() + 8);
}

void DeviceScreen::refreshLoading() {
  if (loadingLine_.alive()) showLoading();
}

void DeviceScreen::watchLoading() {
  // Ends once the data is drawn (the full redraw removed the line), when another
  // screen is built, or once polling has stopped and the line says so.
  if (!isBuilt() || !loadingLine_.alive()) {
    dev_.loadingLineTimer.cancel();
    return;
  }
  // Data that a notice held back shows once the notice closes. While the quick
  // polls run, their next tick draws it; once they have stopped (a device
  // registered just now) the next steady one is up to 6.5 s away.
  if (!dev_.primera_vez_reloj_repeticion.active() && hasData()) {
    showData();
    return;
  }
  refreshLoading();
  if (isPollingStopped()) dev_.loadingLineTimer.cancel();
}

}  // namespace zelvo
