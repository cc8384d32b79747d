#include "shell/BottomBar.h"

#include "core/DeviceTable.h"
#include "core/Navigation.h"
#include "core/Notices.h"
#include "core/Palette.h"
#include "core/SharedState.h"
#include "core/TextFit.h"
#include "core/Ventana.h"
#include "service/Messages.h"
#include "shell/BarLayout.h"
#include "shell/Context.h"
#include "shell/DevicePositions.h"

namespace zelvo {

namespace {

constexpr int64_t kButtonDelayMs = 100;
constexpr int64_t kSwipeDelayMs = 150;
constexpr float kSwipeDistance = 260;
constexpr float kZoneW = 125, kZoneH = 70;

bool isDeviceScreen(const Text& ventana) { return deviceTypeOfScreen(ventana) != nullptr; }

}  // namespace

BottomBar::BottomBar(Context& ctx) : ctx_(ctx) {}

std::vector<int> BottomBar::dotPositions() const {
  return homePositions(ctx_.g.tipo_dispositivo, ctx_.datos.tipos_de_dispositivo_diferente);
}

void BottomBar::escenaprincipal() {
  ctx_.log.info_con("Construyendo botones inferiores", 4);
  ctx_.messages.markNoneFound();

  const float top = barTop(ctx_.rt.device);
  const float labelTop = barLabelTop(top, ctx_.rt.device.model);
  rt::Scene& scene = ctx_.rt.scene;
  botonesinferior_.remove();
  botonesinferior_ = scene.group(scene.root());

  scene.image(botonesinferior_, "images/botones_inferiores.png", 5, top, 710, 52);
  struct Button {
    const char* label;
    float labelX, size, zoneX;
    std::function<bool(const rt::TouchEvent&)> action;
  };
  const Button buttons[] = {
      {"Principal", 22, 28, 12, [this](const rt::TouchEvent& e) { return principal(e); }},
      {"Enlazar", 173, 28, 158, [this](const rt::TouchEvent& e) { return openScreen(e, ventana::addzelvo); }},
      {"Ajustes", 319, 28, 300, [this](const rt::TouchEvent& e) { return openScreen(e, ventana::ajustes); }},
      {"Viviendas", 443, 28, 440, [this](const rt::TouchEvent& e) { return openScreen(e, ventana::usuarios); }},
      {"Programar", 584, 27, 590, [this](const rt::TouchEvent& e) { return openScreen(e, ventana::zelvo); }},
  };
  for (const Button& b : buttons)
    // The last label would run into the bar's rounded right end at its size: it
    // shrinks to fit before it.
    scene.text(
        botonesinferior_,
        fitDesc(scene.metrics(), rt::TextDesc{b.label, rt::kAppFont, b.size, b.labelX, labelTop, palette::kPrimaryDark},
                kBarLabelsRight - b.labelX, b.size - 6));
  // Zones go above every label, so that a label never takes a touch from a zone.
  for (const Button& b : buttons) scene.rect(botonesinferior_, b.zoneX, top, kZoneW, kZoneH).noFill().onTouch(b.action);

  rt::Obj fondo = fondo_;
  bool swipe = false;
  if (ctx_.datos.zona) {
    if (ctx_.g.ventana != ventana::addzelvo) {
      scene.image(botonesinferior_, "images/botonstat.png", 650, 20, 60, 60);
      scene.circle(botonesinferior_, 650, 20, 30).noFill().onTouch([this](const rt::TouchEvent& e) {
        return openScreen(e, ventana::estadisticas);
      });
    }
    scene.image(botonesinferior_, "images/botoni.png", 10, 20, 60, 60).onTouch([this](const rt::TouchEvent& e) {
      ctx_.notices.ventana_informacion(e);
      return true;
    });
    const std::vector<int> positions = dotPositions();
    if (positions.size() > 1 && isDeviceScreen(ctx_.g.ventana)) {
      drawIndicators(positions);
      fondo.onTouch([this](const rt::TouchEvent& e) { return onSwipe(e); });
      swipe = true;
    }
  }
  // A background that no longer qualifies (one type left, no device selected) loses
  // a swipe attached by an earlier build.
  if (!swipe && isDeviceScreen(ctx_.g.ventana)) fondo.onTouch({});
  ctx_.notices.bringToFront();
}

void BottomBar::drawIndicators(const std::vector<int>& positions) {
  constexpr float kDiameter = 24, kGap = 9, kTop = 19;
  const float n = float(positions.size());
  const float left = 360 - (n * kDiameter + (n - 1) * kGap) / 2;
  for (size_t i = 0; i < positions.size(); ++i) {
    rt::Obj c = ctx_.rt.scene.circle(botonesinferior_, left + float(i) * (kDiameter + kGap), kTop, kDiameter / 2);
    c.stroke(palette::kPrimaryDark, 4);
    if (positions[i] == ctx_.datos.pos_ventana)
      c.fill(palette::kPrimaryDark);
    else
      c.noFill();
  }
}

void BottomBar::warmData() {
  // Where escenaprincipal puts them: the bar's group lies at the canvas's origin.
  ctx_.rt.scene.warmImage("images/botonstat.png", 650, 20, 60, 60);
  ctx_.rt.scene.warmImage("images/botoni.png", 10, 20, 60, 60);
}

void BottomBar::borrarescenaprincipal() { botonesinferior_.remove(); }

void BottomBar::limpiarprevia() {
  ctx_.log.info_con("Limpiando pantalla previa", 4);
  ctx_.nav.close(ventana::principal);
  ctx_.nav.close(ventana::addzelvo);
  ctx_.nav.close(ventana::ajustes);
  ctx_.nav.close(ventana::zelvo);  // cancels the programming screen's timers
  ctx_.nav.close(ventana::usuarios);
  ctx_.nav.close(ventana::estadisticas);
  ctx_.nav.close(ventana::persi);
  ctx_.nav.close(ventana::medidor);
  ctx_.notices.dismiss();  // the screens go on as with no notice shown
}

bool BottomBar::openScreen(const rt::TouchEvent& e, std::string_view ventana) {
  if (waitedOver(ctx_.g, e, kButtonDelayMs)) {
    limpiarprevia();
    ctx_.nav.setCurrent(ventana);
    ctx_.state.markTouch(e);
    ctx_.nav.open(ventana);
  }
  return true;
}

// The openers act on an ended touch, or on any touch more than 100 ms after the last
// accepted one: the swipe calls them while the finger still moves.
bool BottomBar::openDevice(const rt::TouchEvent& e, const std::string& ventana) {
  if (waitedOver(ctx_.g, e, kButtonDelayMs, TouchPhase::EndedOrLate)) {
    limpiarprevia();
    ctx_.state.inicializar_variables_cambio_de_tipo();
    ctx_.nav.setCurrent(ventana);
    ctx_.state.markTouch(e);
    ctx_.nav.runStart();
  }
  return true;
}

bool BottomBar::principal(const rt::TouchEvent& e) { return openDevice(e, std::string(ventana::principal)); }
bool BottomBar::persi(const rt::TouchEvent& e) { return openDevice(e, std::string(ventana::persi)); }
bool BottomBar::medidor(const rt::TouchEvent& e) { return openDevice(e, std::string(ventana::medidor)); }

// Judged afresh at every event of the gesture, so the switch happens while the
// finger still moves.
bool BottomBar::onSwipe(const rt::TouchEvent& e) {
  if (!waitedOver(ctx_.g, e, kSwipeDelayMs, TouchPhase::Any)) return true;
  int step = 0;
  if (e.xStart - e.x > kSwipeDistance)
    step = -1;  // the finger moved left
  else if (e.x - e.xStart > kSwipeDistance)
    step = +1;  // the finger moved right
  if (step == 0) return true;
  const std::optional<int> target = nextPosition(dotPositions(), ctx_.datos.pos_ventana, step);
  const DeviceType* type = target ? deviceTypeAt(*target) : nullptr;
  if (!type) return true;
  changeDevice(e, *type);
  ctx_.state.markTouch(e);
  return true;
}

void BottomBar::changeDevice(const rt::TouchEvent& e, const DeviceType& type) {
  ctx_.state.switchDeviceType(type);

  const std::string ventana(type.ventana);
  ctx_.rt.prefs.set("app", "ult_ventana", ventana);
  ctx_.log.info_con("ult_ventana guardada: " + ctx_.rt.prefs.get("app", "ult_ventana").value_or(""), 3);
  // The opener's time test passes whatever `pretime` held.
  ctx_.state.markTouch(e, 500);
  openDevice(e, ventana);
}

}  // namespace zelvo
