/*
 * Shows a blind as a window picture with slats for its reported opening, beside a step bar, mode
 * buttons, cards for the current and target opening, and a device list when there are several.
 * Reported values are read from ctx_.datos, and a change under way from ctx_.g and ctx_.datos.
 * Presses on modes and steps go to pendingChange_, while fresh values are painted by
 * actualizavalorespantalla_persi(). drawBase() sets block_, from which the other parts take their
 * height, so it has to run before them.
 */
#include "screens/device/BlindsScreen.h"

#include <algorithm>
#include <cmath>

#include "core/DeviceTable.h"
#include "core/Format.h"
#include "core/Modes.h"
#include "core/Navigation.h"
#include "core/Notices.h"
#include "core/Palette.h"
#include "core/SharedState.h"
#include "core/Ventana.h"
#include "screens/device/DeviceFormat.h"
#include "screens/device/DeviceScreenState.h"
#include "service/Cloud.h"
#include "service/Status.h"
#include "shell/Context.h"
#include "shell/Widgets.h"

namespace zelvo {

namespace {

// The bar is four bands high, 4 x 115 = 460, one for each entry of kSteps; a change to one of
// these needs the others changed too.
constexpr float kBarX = 90, kBarW = 100, kBarH = 460, kBandH = 115;
// Offsets from block_, except kListBottom, which is passed to the list as it is. The list starts
// 14 below the cards: 616 + 96 + 14 = 726.
constexpr float kCardY = 616, kCardH = 96, kListBelow = 726, kListBottom = 1150;
// The widest opening a card shows (its 300 less a margin each side), and a row's column.
constexpr float kCardValueW = 270, kColumnW = 140;

// Top to bottom, as the step bar's picture shows them ("sm", "s", "b", "bm").
constexpr double kSteps[] = {10, 25, -25, -10};

}  // namespace

// The callbacks capture `this`, so the screen has to stay at one address. The mode buttons'
// callback names pendingChange_, which is initialised after them; that works because it is used
// only when a button is pressed.
BlindsScreen::BlindsScreen(Context& ctx, DeviceScreenState& dev)
    : DeviceScreen(ctx, dev, DeviceScreenDesc{std::string(ventana::persi), 200, "Sistema"}),
      modes_(ctx,
             {{"Manual", std::string(modo::manual)},
              {"Automatico", std::string(modo::automatic)},
              {"SemiAuto", std::string(modo::semi), false}},
             [this](const std::string& mode, const rt::TouchEvent& e) { pendingChange_.modePressed(mode, e); }),
      pendingChange_(ctx, dev, *this, StepRule{0, 0, 100}),
      list_(ctx, dev.mov_izquierda, dev.esperando_respuesta_z,
            DeviceListDesc{
                deviceType(DeviceKind::Blinds).recordLength,
                "Borrar Dispositivo",
                [this](rt::Obj group, float top) {
                  // The 50 returned below is the height given to the picture here; change both
                  // together.
                  ctx_.rt.scene.image(group, "images/titulo_central_zonas_persi.png", 20, top, 680, 50);
                  return 50.0f;
                },
                [this](rt::Obj row, const Record& f, size_t, float h, bool open) { drawDeviceRow(row, f, h, open); },
                [this](const Record& f) { selectRow(f); },
                [this](const rt::TouchEvent&) { drawControls(); },
            }) {}

void BlindsScreen::cargar_principal_persi() { fullRedraw(); }

// Repaints from ctx_.datos, but only while this window is the current one, so values arriving
// after the user has left draw nothing here.
void BlindsScreen::actualizavalorespantalla_persi() {
  if (ctx_.g.ventana != ventana::persi) return;
  redrawStatus();
  // With no mode change waiting, the buttons show the reported mode at once, also
  // while a target change keeps the rest of the base as it is.
  if (ctx_.datos.cargando_modo == 0) modes_.showReported(ctx_.datos.modo);
}

// A change still pending in the shared state is dropped once the screen is built, so it starts
// from the reported values.
void BlindsScreen::onBuilt() { ctx_.state.clearPendingChange(); }

// Asks for the status on each tick, and repaints only if there is data to show.
void BlindsScreen::tick() {
  ctx_.status.datosestado_persi();
  if (hasData()) showData();
}

float BlindsScreen::blockTop() const { return blockHeight(); }

// The card starts 16 above the window and is 30 taller, which leaves 14 below it. The controls
// come last so that they lie over the card.
void BlindsScreen::drawBase() {
  block_ = blockTop();
  rt::Scene& scene = ctx_.rt.scene;
  // A soft card behind the window and the step bar.
  scene.roundedRect(dev_.todo, 60, windowTop() - 16, 600, kWindowH + 30, 26)
      .fill(palette::kPanel)
      .stroke(palette::kPanelBorder, 2);
  scene.image(dev_.todo, "images/ventana.png", kWindowX, windowTop(), kWindowW, kWindowH);
  drawControls();
}

// Also run by the device list's last callback, so the old group is removed first; otherwise
// buttons and touch zones would pile up.
void BlindsScreen::drawControls() {
  rt::Scene& scene = ctx_.rt.scene;
  controls_.remove();
  controls_ = scene.group(dev_.todo);
  modes_.draw(controls_, block_, ctx_.datos.modo);
  scene.image(controls_, "images/botones_persi.png", kBarX, windowTop(), kBarW, kBarH);
  for (size_t i = 0; i < std::size(kSteps); ++i) {
    // An unfilled touch zone over one band of the picture: i = 2 covers 230 to 345 below the
    // window's top and steps by -25.
    rt::Obj zone = scene.rect(controls_, kBarX, windowTop() + float(i) * kBandH, kBarW, kBandH);
    zone.noFill().onTouch([this, zone, step = kSteps[i]](const rt::TouchEvent& e) {
      // The step counts only when the finger lifts inside the band it belongs to, so sliding off
      // cancels it. Every phase returns true, whether or not a step was made.
      if (e.phase == rt::Phase::Ended && touchInside(zone, e)) pendingChange_.stepPressed(step, e);
      return true;
    });
  }
}

void BlindsScreen::redrawStatus() {
  rt::Scene& scene = ctx_.rt.scene;
  drawNameAndConnection(statusGroup_, block_ - kNameAboveBlock);
  // For a blind, `temperatura` holds the opening as text. If it does not parse, no slats are
  // drawn, but the cards still are.
  if (const auto opening = parseNumber(ctx_.datos.temperatura)) {
    const int slats = slatCount(*opening);
    for (int i = 0; i < slats; ++i)
      scene.image(statusGroup_, "images/balda.png", kWindowX, windowTop() + float(i) * kSlatH, kWindowW, kSlatH);
  }
  drawOpenings();
}

// The slats follow the reported opening, so a new target needs only the cards redrawn.
void BlindsScreen::redrawTarget() { drawOpenings(); }

void BlindsScreen::drawOpenings() {
  rt::Scene& scene = ctx_.rt.scene;
  const Datos& d = ctx_.datos;
  openings_.remove();
  openings_ = scene.group(dev_.todo);
  const float y = block_ + kCardY;
  auto card = [&](float x, const std::string& label) {
    scene.roundedRect(openings_, x, y, 300, kCardH, 20).fill(palette::kPanel).stroke(palette::kPanelBorder, 2);
    // x + 150 is the middle of a 300 wide card: 200 for the left one and 520 for the right one,
    // the same centres the values below use.
    centredText(scene, openings_, rt::TextDesc{label, rt::kSystemFont, 22, 0, y + 10, palette::kTextMuted}, x + 150);
  };
  card(50, "Apert. Actual");
  card(370, "Apert. Objetivo");

  const auto opening = parseNumber(d.temperatura);
  // An opening that does not parse, or is -1 or less, leaves the card with its label alone.
  if (opening && *opening > -1)
    centredFitText(
        scene, openings_,
        rt::TextDesc{numberText(roundHalfUp(*opening)) + "%", rt::kAppFont, 46, 0, y + 36, palette::kPrimaryDark}, 200,
        kCardValueW);
  // A change under way takes precedence over the reported target and is shown in the pending
  // colour with a pulsing alpha. With neither value the text stays empty and nothing is drawn.
  const bool pending = ctx_.g.cambiando_temp == 1;
  std::string target;
  if (pending)
    target = numberText(d.nuevo_tempsel) + "%";
  else if (d.tempsel)
    target = numberText(std::trunc(*d.tempsel)) + "%";
  if (!target.empty())
    centredFitText(scene, openings_,
                   rt::TextDesc{target, rt::kAppFont, 46, 0, y + 36, pending ? palette::kPending : palette::kPrimary},
                   520, kCardValueW)
        .alpha(pending ? pendingChange_.pulseAlpha() : 1);
  // Between the window's card and the target's, over both edges.
  drawNoReply(openings_, 660, y - 20, true);
}

// Truncates as drawOpenings() does for the reported target, so 42.7 counts as 42 in both places.
std::string BlindsScreen::targetText(double value) const { return numberText(std::trunc(value)) + "%"; }

void BlindsScreen::requestStatus() { ctx_.status.datosestado_persi(); }

void BlindsScreen::lightMode(const std::string& mode, float alpha) { modes_.light(mode, alpha); }

void BlindsScreen::clearModes() { modes_.clear(); }

void BlindsScreen::drawDeviceList() {
  // With one device or none there is nothing to choose, and a list drawn earlier is taken away.
  if (ctx_.g.zonas <= 1) {
    list_.remove();
    return;
  }
  list_.draw(dev_.todo, block_ + kListBelow, kListBottom, ctx_.g.cambiando_temp == 0);
}

// Needs a record of at least four fields, since f[1] to f[3] are read directly. An open row leaves
// out the name but keeps both openings.
void BlindsScreen::drawDeviceRow(rt::Obj row, const Record& f, float h, bool open) {
  rt::Scene& scene = ctx_.rt.scene;
  // Text is half the row's height, at most 24, centred with a line height of 1.2 times its size: h
  // = 40 gives size 20 and y = 8.
  const float size = std::min(24.0f, h * 0.5f);
  const float y = (h - size * 1.2f) / 2;
  if (!open)
    scene.text(row, rt::TextDesc{cutToFit(scene.metrics(), rt::kSystemFont, size, f[1], 300), rt::kSystemFont, size, 24,
                                 y, palette::kText});
  centredFitText(scene, row, rt::TextDesc{f[2] + "%", rt::kSystemFont, size, 0, y, palette::kText}, 400, kColumnW, 14);
  centredFitText(scene, row, rt::TextDesc{f[3] + "%", rt::kSystemFont, size, 0, y, palette::kPrimary}, 560, kColumnW,
                 14);
}

// The choice is made before the repaint, which reads the selected device from ctx_.datos.
void BlindsScreen::selectRow(const Record& fields) {
  ctx_.status.chooseRow(DeviceKind::Blinds, fields);
  actualizavalorespantalla_persi();
}

// Handles a reply that lists no blinds. It raises the question at most once per call, and not at
// all when the screen has been left, awaitNewDevice() takes over or slow retrying is already under
// way.
void BlindsScreen::noDevices() {
  // A late reply to a screen already left must not raise its question.
  if (ctx_.g.ventana != ventana::persi) return;
  if (awaitNewDevice()) return;
  // Marked before the retry check, so a repeated empty reply marks it as well.
  ctx_.status.markNoDevice();
  // Asking slowly after such a reply already: the question is not raised again.
  if (retrying()) {
    stopPolling();
    refreshLoading();
    return;
  }
  uint64_t serial = ctx_.notices.aviso(questionNotice(
      "No hay Zelvo Asociado",
      {" No encontramos ningun  ", " dispositivo Zelvo en", "esta vivienda", " ", "¡Por favor¡, Agrege alguno. "}));
  ctx_.log.info_con("datosestado_persi: no hay persianas en esta cuenta", 4);
  // The open question does not pause the screens the way a notice does.
  ctx_.notices.markNoneShown();
  stopPolling(serial);
  // With an `idzelvo` present the question still shows, but no answer is waited for here.
  if (ctx_.datos.idzelvo) return;
  // Held with the device screens' other answer wait, so the bar's clean-up and
  // the screens' teardowns cancel it.
  dev_.esperando_respuesta_z = ctx_.notices.waitForAnswer(serial, [this](const std::string& answer) {
    // Any answer other than "SI" leaves the user on this screen.
    if (answer != "SI") return;
    ctx_.nav.close(ventana::principal);
    ctx_.nav.open(ventana::addzelvo);
  });
}

}  // namespace zelvo
