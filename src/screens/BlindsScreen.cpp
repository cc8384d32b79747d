/*
 * Draws the blinds screen from app_.datos and turns touches on it into pending changes. A tick
 * asks for the status and draws once there is data; dibujarBase fixes block_, and the status, the
 * opening cards and the list take their heights from it, so the base has to come first. Touches on
 * the step bar and the mode buttons go to pendiente_, which calls back through redibujarObjetivo,
 * iluminarModo and apagarModos. Controls, status and opening cards live in separate groups, so one
 * can be redrawn without the others.
 */
#include "screens/BlindsScreen.h"

#include <algorithm>
#include <cmath>

#include "app/App.h"
#include "screens/DeviceFormat.h"
#include "service/StatusRecord.h"
#include "screens/DeviceScreenState.h"
#include "shell/Widgets.h"
#include "service/Status.h"
#include "shell/Format.h"
#include "shell/Palette.h"

namespace zelvo {

namespace {

constexpr float kNameAbovePanel = 120, kLowestBlockTop = 205;
// Four touch bands of 115 points cover the 460 points of the bar's picture.
constexpr float kBarX = 90, kBarW = 100, kBarH = 460, kBandH = 115;
constexpr float kCardY = 616, kCardH = 96, kListBelow = 726, kListBottom = 1150;

// Top to bottom, as the step bar's picture shows them ("sm", "s", "b", "bm").
constexpr double kSteps[] = {10, 25, -25, -10};

}  // namespace

// The callbacks reach pendiente_ and the drawing methods when a touch or a draw runs them, not
// during construction. The step rule keeps targets at whole percentages from 0 to 100.
BlindsScreen::BlindsScreen(App& app)
    : DeviceScreen(app, DeviceScreenSpec{"persi", 200, "Sistema"}),
      modos_(app, {{"Manual", "MANUAL"}, {"Automatico", "ZELVO"}, {"SemiAuto", "SEMI", false}},
             [this](const std::string& mode, const rt::TouchEvent& e) { pendiente_.modoPulsado(mode, e); }),
      pendiente_(app, *this, StepRule{0, 0, 100}),
      lista_(app, DeviceListSpec{
                      12, "Borrar Dispositivo",
                      [this](rt::Obj group, float top) {
                        app_.rt.scene.image(group, "images/titulo_central_zonas_persi.png", 20, top, 680, 50);
                        return 50.0f;
                      },
                      [this](rt::Obj row, const Record& f, size_t, float h, bool open) { dibujarFila(row, f, h, open); },
                      [this](const Record& f) { seleccionar(f); },
                      [this](const rt::TouchEvent&) { dibujarControles(); },
                  }) {}

void BlindsScreen::cargar_principal_persi() { redibujadoCompleto(); }

void BlindsScreen::actualizavalorespantalla_persi() {
  // A status reply can come in after the user has moved to another screen; drawing then would put
  // this screen's parts over that one.
  if (app_.g.ventana != "persi") return;
  redibujarEstado();
  // With no mode change waiting, the buttons show the reported mode at once, also
  // while a target change keeps the rest of the base as it is.
  if (app_.datos.cargando_modo == 0) modos_.showReported(app_.datos.modo);
}

void BlindsScreen::alConstruir() {
  Datos& d = app_.datos;
  // A change left over from an earlier visit must not look pending, so the mode is emptied and the
  // target starts from the reported one, or 0 when none is known.
  d.nuevo_modo.reset();
  d.nuevo_tempsel = d.tempsel.value_or(0);
}

void BlindsScreen::tick() {
  app_.status->datosestado_persi();
  if (hayDatos()) conDatos();
}

// Larger values lie lower on the screen: an altura_centro of 180 gives 205, while 240 stays 240.
float BlindsScreen::blockTop() const { return std::max(float(app_.g.altura_centro), kLowestBlockTop); }

void BlindsScreen::dibujarBase() {
  // Kept for the later partial redraws, so that they line up with this base even if altura_centro
  // has changed since.
  block_ = blockTop();
  rt::Scene& scene = app_.rt.scene;
  // A soft card behind the window and the step bar.
  scene.roundedRect(dev_.todo, 60, windowTop() - 16, 600, kWindowH + 30, 26)
      .fill(palette::kPanel)
      .stroke(palette::kPanelBorder, 2);
  scene.image(dev_.todo, "images/ventana.png", kWindowX, windowTop(), kWindowW, kWindowH);
  dibujarControles();
}

void BlindsScreen::dibujarControles() {
  rt::Scene& scene = app_.rt.scene;
  // The list's touch callback also calls this on a base already drawn, so the old group goes
  // first; otherwise buttons and touch zones would pile up.
  controles_.remove();
  controles_ = scene.group(dev_.todo);
  modos_.draw(controles_, block_, app_.datos.modo);
  scene.image(controles_, "images/botones_persi.png", kBarX, windowTop(), kBarW, kBarH);
  for (size_t i = 0; i < std::size(kSteps); ++i) {
    rt::Obj zone = scene.rect(controles_, kBarX, windowTop() + float(i) * kBandH, kBarW, kBandH);
    // The zone and its step are captured by value because both loop variables are gone when the
    // touch arrives. A finger that slides off before lifting changes nothing.
    zone.noFill().onTouch([this, zone, step = kSteps[i]](const rt::TouchEvent& e) {
      if (e.phase == rt::Phase::Ended && dentro(zone, e)) pendiente_.pasoPulsado(step, e);
      return true;
    });
  }
}

void BlindsScreen::redibujarEstado() {
  rt::Scene& scene = app_.rt.scene;
  dibujarNombreYConexion(estado_, block_ - kNameAbovePanel);
  // A temperatura that does not parse draws the window without slats rather than guessing an
  // opening.
  if (const auto opening = parseNumber(app_.datos.temperatura)) {
    const int slats = laminas(*opening);
    for (int i = 0; i < slats; ++i)
      scene.image(estado_, "images/balda.png", kWindowX, windowTop() + float(i) * kSlatH, kWindowW, kSlatH);
  }
  dibujarAperturas();
}

void BlindsScreen::redibujarObjetivo() { dibujarAperturas(); }

// Both the status redraw and the target's pulse come here, so the cards have a group of their own
// and a pulse leaves the name and the slats alone.
void BlindsScreen::dibujarAperturas() {
  rt::Scene& scene = app_.rt.scene;
  const Datos& d = app_.datos;
  aperturas_.remove();
  aperturas_ = scene.group(dev_.todo);
  const float y = block_ + kCardY;
  // The label is centred at x + 150, half the card's 300 points: 200 for the first card and 520
  // for the second, the same centres the values below use.
  auto card = [&](float x, const std::string& label) {
    scene.roundedRect(aperturas_, x, y, 300, kCardH, 20).fill(palette::kPanel).stroke(palette::kPanelBorder, 2);
    textoCentrado(scene, aperturas_, rt::TextSpec{label, rt::kSystemFont, 22, 0, y + 10, palette::kTextMuted}, x + 150);
  };
  card(50, "Apert. Actual");
  card(370, "Apert. Objetivo");

  const auto opening = parseNumber(d.temperatura);
  // An opening of -1 or less counts as no reading and leaves the card without a value.
  if (opening && *opening > -1)
    textoCentrado(scene, aperturas_,
                  rt::TextSpec{numberText(roundHalfUp(*opening)) + "%", rt::kAppFont, 46, 0, y + 36, palette::kPrimaryDark},
                  200);
  // A waiting target wins over the reported one and is drawn with the pulse's opacity. The
  // reported target is cut, not rounded: 49.9 shows as 49%. With neither, the card keeps just its
  // label.
  const bool pending = app_.g.cambiando_temp == 1;
  std::string target;
  if (pending) target = numberText(d.nuevo_tempsel) + "%";
  else if (d.tempsel) target = numberText(std::trunc(*d.tempsel)) + "%";
  if (!target.empty())
    textoCentrado(scene, aperturas_,
                  rt::TextSpec{target, rt::kAppFont, 46, 0, y + 36, pending ? palette::kPending : palette::kPrimary}, 520)
        .alpha(pending ? pendiente_.alfa() : 1);
}

void BlindsScreen::iluminarModo(const std::string& mode, float alpha) { modos_.light(mode, alpha); }

void BlindsScreen::apagarModos() { modos_.clear(); }

void BlindsScreen::dibujarLista() {
  // With a single controller there is nothing to choose, and a list drawn while there were more
  // has to go.
  if (app_.g.zonas <= 1) {
    lista_.remove();
    return;
  }
  lista_.draw(dev_.todo, block_ + kListBelow, kListBottom, app_.g.cambiando_temp == 0);
}

void BlindsScreen::dibujarFila(rt::Obj row, const Record& f, float h, bool open) {
  rt::Scene& scene = app_.rt.scene;
  // Text takes half the row's height, up to 24 points, and is centred on a line height of 1.2: a
  // row of 40 gives size 20 and y = 8.
  const float size = std::min(24.0f, h * 0.5f);
  const float y = (h - size * 1.2f) / 2;
  // An open row leaves out the name and keeps both percentages.
  if (!open)
    scene.text(row, rt::TextSpec{recortar(scene.metrics(), rt::kSystemFont, size, f[1], 300), rt::kSystemFont, size, 24,
                                 y, palette::kText});
  textoCentrado(scene, row, rt::TextSpec{f[2] + "%", rt::kSystemFont, size, 0, y, palette::kText}, 400);
  textoCentrado(scene, row, rt::TextSpec{f[3] + "%", rt::kSystemFont, size, 0, y, palette::kPrimary}, 560);
}

void BlindsScreen::seleccionar(const Record& fields) {
  // The record goes into datos before the refresh, which reads the name, opening and mode from
  // there.
  setRecordFields(app_.datos, fields, 9);
  actualizavalorespantalla_persi();
  // The next reply sets it to the reported mode.
  app_.datos.nuevo_modo.reset();
}

}  // namespace zelvo
