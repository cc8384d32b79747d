/*
 * Shows the selected thermostat with its mode and step buttons, temperatures and on/off state, and
 * lists the devices when there is more than one zone. With an account present, a tick asks for the
 * status and either shows the data or counts an empty tick, until a question is raised and polling
 * stops. Mode and step touches go to pendingChange_, which calls back through redrawTarget,
 * lightMode and clearModes while a change waits. The temperatures have a group of their own, so a
 * pulse leaves controls and status alone. drawBase sets the panel_ that the other drawing is
 * placed from.
 */
#include "screens/device/ThermostatScreen.h"

#include <algorithm>

#include "core/DeviceTable.h"
#include "core/Format.h"
#include "core/Modes.h"
#include "core/Navigation.h"
#include "core/Notices.h"
#include "core/Palette.h"
#include "core/Ventana.h"
#include "screens/device/DeviceFormat.h"
#include "screens/device/DeviceScreenState.h"
#include "service/Cloud.h"
#include "service/Status.h"
#include "shell/Context.h"
#include "shell/Widgets.h"
#include "store/Store.h"

namespace zelvo {

namespace {

constexpr float kPanelLeft = 20, kPanelWidth = 680;
constexpr float kListGap = 14, kListBottom = 1150;

struct Step {
  double value;
  const char* label;
  bool large;
};
// Left to right; the outer ones are the small steps ("mm", "m", "mas", "masmin").
constexpr Step kSteps[] = {{-0.1, "−0.1", false}, {-0.5, "−0.5", true}, {0.5, "+0.5", true}, {0.1, "+0.1", false}};

// The app font's ascent, in ems: texts of two sizes share a baseline when the
// smaller one sits this much of the difference lower.
constexpr float kAscent = 1.0f;

// Whole degrees, "º" at their upper right and ".dd" at their lower right; the
// cluster starts at `x` (or ends at `x` when `alignRight`). Returns its right edge.
float drawDegrees(rt::Scene& scene, rt::Obj group, double value, float x, float y, float size, rt::Color color,
                  float alpha, bool alignRight) {
  // The texts are created at x 0 and placed afterwards, because a right-aligned cluster needs
  // their measured widths first. At size 190 the degree sign is 79.8 and the decimals are 68.4,
  // which sit 190 - 68.4 = 121.6 below y to share the baseline of the whole degrees.
  const SplitValue v = splitHundredths(value);
  rt::Obj whole = scene.text(group, rt::TextDesc{v.whole, rt::kAppFont, size, 0, y, color});
  rt::Obj degree = scene.text(group, rt::TextDesc{"º", rt::kAppFont, size * 0.42f, 0, 0, color});
  rt::Obj decimals;
  const float decimalsSize = size * 0.36f;
  if (!v.decimals.empty())
    decimals = scene.text(group, rt::TextDesc{v.decimals, rt::kAppFont, decimalsSize, 0, 0, color});
  const float tail = std::max(degree.width(), decimals ? decimals.width() : 0.0f);
  // The same 4 and tail are added back in the return value, so a right-aligned cluster ends
  // exactly at x. The tail is the wider of the degree sign and the decimals, as they stand one
  // above the other.
  const float left = alignRight ? x - whole.width() - 4 - tail : x;
  whole.pos(left, y).alpha(alpha);
  degree.pos(left + whole.width() + 2, y + size * 0.1f).alpha(alpha);
  if (decimals) decimals.pos(left + whole.width() + 4, y + (size - decimalsSize) * kAscent).alpha(alpha);
  return left + whole.width() + 4 + tail;
}

}  // namespace

ThermostatScreen::ThermostatScreen(Context& ctx, DeviceScreenState& dev)
    : DeviceScreen(ctx, dev, DeviceScreenDesc{std::string(ventana::principal), 275, "Termostato"}),
      modes_(ctx,
             {{"Manual", std::string(modo::manual)},
              {"Automatico", std::string(modo::automatic)},
              {"OFF", std::string(modo::off)}},
             [this](const std::string& mode, const rt::TouchEvent& e) { pendingChange_.modePressed(mode, e); }),
      pendingChange_(ctx, dev, *this, StepRule{2, 1, 50}),
      list_(ctx, dev.mov_izquierda, dev.esperando_respuesta_z,
            DeviceListDesc{
                deviceType(DeviceKind::Thermostat).recordLength,
                "Borrar Zelvo",
                [this](rt::Obj group, float top) {
                  ctx_.rt.scene.image(group, "images/titulo_central_zonas.png", kPanelLeft, top, kPanelWidth, 50);
                  return 50.0f;
                },
                [this](rt::Obj row, const Record& f, size_t, float h, bool open) { drawDeviceRow(row, f, h, open); },
                [this](const Record& f) { selectRow(f); },
                [this](const rt::TouchEvent&) { drawControls(); },
            }) {}

void ThermostatScreen::cargar_principal() { fullRedraw(); }

void ThermostatScreen::actualizavalorespantalla() {
  // A status reply can arrive after the user has moved on; without this check it would draw over
  // another screen.
  if (ctx_.g.ventana != ventana::principal) return;
  redrawStatus();
  // With no mode change waiting, the buttons show the reported mode at once, also
  // while a target change keeps the rest of the base as it is.
  if (ctx_.datos.cargando_modo == 0) modes_.showReported(ctx_.datos.modo);
}

void ThermostatScreen::onBuilt() { ctx_.store.SQLtoVariables(); }

// The positions and sizes here repeat those of the drawing methods and have to change with them,
// or the prepared copies are not the ones drawn. The arrow's panel + 208, for example, is the
// panel + 104 that drawTemperatures starts from plus its own 104. The top comes from panelTop()
// because panel_ is only assigned in drawBase.
void ThermostatScreen::warmData() {
  rt::Scene& scene = ctx_.rt.scene;
  const float panel = panelTop();
  scene.warmImage("images/fondo_principal_central.png", kPanelLeft, panel, kPanelWidth, kPanelHeight);
  // The trend arrow follows the room's degrees, whose end is known only with
  // the data: at another x its scaled copy may come out a pixel wider, made then.
  for (const char* arrow : {"images/tendencia_subir.png", "images/tendencia_bajar.png"})
    scene.warmImage(arrow, kPanelLeft, panel + 208, 56, 56);
  // The zones' title, where the list below the panel starts.
  scene.warmImage("images/titulo_central_zonas.png", kPanelLeft, panel + kPanelHeight + kListGap, kPanelWidth, 50);
  scene.warmFont(rt::kSystemFont, 24);
  scene.warmFont(rt::kSystemBoldFont, 28);
  // The degrees' three sizes (drawDegrees), for the room's and the target's.
  for (const float size : {190.0f, 112.0f})
    for (const float share : {1.0f, 0.42f, 0.36f}) scene.warmFont(rt::kAppFont, size * share);
}

// Without a user and password nothing is counted or asked. One tick with data sets the count back
// to 0, so only an unbroken run of empty ticks leads to the question.
void ThermostatScreen::tick() {
  const Datos& d = ctx_.datos;
  if (!d.user || !d.pass) return;
  if (hasData()) {
    showData();
    dev_.num_conexion_datos = 0;
  } else {
    ++dev_.num_conexion_datos;
  }
  // The sixteenth empty tick in a row is the first to pass. While a newly registered device is
  // awaited the count goes on growing, so the question comes at the first tick after that wait
  // ends if there is still no data.
  if (dev_.num_conexion_datos > 15 && !awaitNewDevice()) noDevices();
  // Also on the tick that stopped polling.
  ctx_.status.datosestado();
}

void ThermostatScreen::noDevices() {
  const Datos& d = ctx_.datos;
  // Logged before the reset below, which would otherwise make the message say 0.
  ctx_.log.info_con("MAS DE 15 INTENTOS " + std::to_string(dev_.num_conexion_datos), 3);
  dev_.num_conexion_datos = 0;
  const uint64_t serial = ctx_.notices.aviso(questionNotice(
      "No hay Dispos. Asociados",
      {" No encontramos ningun  ", " dispositivo Zelvo en", "esta vivienda", "", "¡Por favor¡, Agrege alguno. "}));
  // The open question does not count as an open notice.
  ctx_.notices.markNoneShown();
  // The answer is awaited only when no device is selected. "SI" takes this screen down before the
  // add-device screen opens; another answer leaves everything as it is.
  if (!d.idzelvo) {
    dev_.esperando_respuesta_z = ctx_.notices.waitForAnswer(serial, [this](const std::string& answer) {
      if (answer != "SI") return;
      borrarescenaprincipal();
      ctx_.nav.open(ventana::addzelvo);
    });
  }
  stopPolling(serial);
}

void ThermostatScreen::noConnection() { dev_.noConnectionSerial = ctx_.notices.aviso(noConnectionNotice()); }

std::string ThermostatScreen::targetText(double value) const {
  // As the target is drawn: whole degrees, then the hundredths unless 00.
  const SplitValue v = splitHundredths(value);
  return v.whole + v.decimals + "º";
}

void ThermostatScreen::requestStatus() { ctx_.status.datosestado(); }

float ThermostatScreen::panelTop() const { return blockHeight(); }

void ThermostatScreen::drawBase() {
  // Set before anything is drawn: drawControls, redrawStatus, drawTemperatures and drawDeviceList
  // all place themselves from panel_.
  panel_ = panelTop();
  ctx_.rt.scene.image(dev_.todo, "images/fondo_principal_central.png", kPanelLeft, panel_, kPanelWidth, kPanelHeight);
  drawControls();
}

// Mode and step buttons share one group, so a touch on a list row can draw them anew without
// repeating the background. Call it only once panel_ is set.
void ThermostatScreen::drawControls() {
  rt::Scene& scene = ctx_.rt.scene;
  controls_.remove();
  controls_ = scene.group(dev_.todo);
  modes_.draw(controls_, panel_ + 26, ctx_.datos.modo);

  constexpr float kW = 142, kH = 80, kGap = 18;
  // Four buttons and three gaps take 4 * 142 + 3 * 18 = 622, so the row runs from 49 to 671,
  // centred on 360.
  const float left = 360 - (4 * kW + 3 * kGap) / 2, y = panel_ + 428;
  for (size_t i = 0; i < std::size(kSteps); ++i) {
    const Step& s = kSteps[i];
    Button b = drawButton(scene, controls_, left + float(i) * (kW + kGap), y, kW, kH, s.label,
                          s.large ? primaryButton() : softButton(), 30);
    b.face.onTouch([this, face = b.face, value = s.value](const rt::TouchEvent& e) {
      // Lifting the finger outside the button cancels the press. pendingChange_ then decides
      // whether it counts: in manual mode the step is applied, in automatic mode the user is asked
      // first, and otherwise nothing happens.
      if (e.phase == rt::Phase::Ended && touchInside(face, e)) pendingChange_.stepPressed(value, e);
      return true;
    });
  }
}

void ThermostatScreen::redrawStatus() {
  rt::Scene& scene = ctx_.rt.scene;
  const Datos& d = ctx_.datos;
  drawNameAndConnection(statusGroup_, panel_ - kNameAboveBlock);
  const float right = 664, y = panel_ + 104;
  // A missing value, or one other than "1" or "0", shows neither word.
  if (d.encendido == "1") {
    rightAlignedText(scene, statusGroup_, rt::TextDesc{"Encendido", rt::kSystemBoldFont, 28, 0, y, palette::kRising},
                     right);
    // The parsed number only decides whether the line appears; the text drawn is the one received.
    const auto consumo = parseNumber(d.consumo);
    if (consumo && *consumo > 0)
      rightAlignedText(
          scene, statusGroup_,
          rt::TextDesc{"Consumo: " + *d.consumo + "W/h", rt::kSystemFont, 20, 0, y + 36, palette::kTextMuted}, right);
  } else if (d.encendido == "0") {
    rightAlignedText(scene, statusGroup_, rt::TextDesc{"Apagado", rt::kSystemBoldFont, 28, 0, y, palette::kTextMuted},
                     right);
  }
  drawTemperatures();
}

void ThermostatScreen::redrawTarget() { drawTemperatures(); }

// Rebuilds the room's and the target's degrees together. While a target change waits, the pulse
// runs this every 100 ms, so anything added here is repeated at that rate.
void ThermostatScreen::drawTemperatures() {
  rt::Scene& scene = ctx_.rt.scene;
  const Datos& d = ctx_.datos;
  temperatures_.remove();
  temperatures_ = scene.group(dev_.todo);
  const float top = panel_ + 104;

  scene.text(temperatures_, rt::TextDesc{"Temp. Ambiente", rt::kSystemFont, 24, 56, top, palette::kTextMuted});
  const auto room = parseNumber(d.temperatura);
  if (room && d.tempsel && *room > 0) {
    constexpr float kSize = 190;
    const float end = drawDegrees(scene, temperatures_, *room, 48, top + 24, kSize, palette::kPrimaryDark, 1, false);
    // The arrow follows the degrees but starts no further right than 400: an end of 350 puts it at
    // 366, an end of 390 at 400 instead of 406.
    const float arrowX = std::min(end + 16, 400.0f);
    if (d.tendencia == "S")
      scene.image(temperatures_, "images/tendencia_subir.png", arrowX, top + 104, 56, 56);
    else if (d.tendencia == "B")
      scene.image(temperatures_, "images/tendencia_bajar.png", arrowX, top + 104, 56, 56);
  }

  const float right = 664, labelY = top + 118;
  rightAlignedText(scene, temperatures_,
                   rt::TextDesc{"Temp. Objetivo", rt::kSystemFont, 24, 0, labelY, palette::kTextMuted}, right);
  // While a change waits, the requested value is drawn in place of the reported one, so a poll
  // that still carries the old target does not make the display jump back.
  const bool pending = ctx_.g.cambiando_temp == 1;
  const std::optional<double> target = pending ? std::optional<double>(d.nuevo_tempsel) : d.tempsel;
  if (target)
    drawDegrees(scene, temperatures_, *target, right, labelY + 26, 112, pending ? palette::kPending : palette::kPrimary,
                pending ? pendingChange_.pulseAlpha() : 1, true);
  drawNoReply(temperatures_, right, labelY + 172);
}

void ThermostatScreen::lightMode(const std::string& mode, float alpha) { modes_.light(mode, alpha); }

void ThermostatScreen::clearModes() { modes_.clear(); }

void ThermostatScreen::drawDeviceList() {
  if (ctx_.g.zonas <= 1) {
    list_.remove();
    return;
  }
  // The last argument keeps rows from being touched while a target change waits. pendingChange_
  // drops its delayed send if the selected device has changed by then, so a selection made
  // meanwhile would lose the new target.
  list_.draw(dev_.todo, panel_ + kPanelHeight + kListGap, kListBottom, ctx_.g.cambiando_temp == 0);
}

// Reads fields up to f[6], so a record needs at least seven. Here f[1] is the name, f[2] the
// room's degrees, f[3] the target, f[4] the on/off state and f[6] the trend.
void ThermostatScreen::drawDeviceRow(rt::Obj row, const Record& f, float h, bool open) {
  rt::Scene& scene = ctx_.rt.scene;
  // Text shrinks with the row: a height of 40 gives size 20 and y (40 - 24) / 2 = 8, while rows of
  // 48 or more keep size 24.
  const float size = std::min(24.0f, h * 0.5f);
  const float y = (h - size * 1.2f) / 2;
  // The name is cut to 220, so it ends by 244 and stays left of the degrees centred on 330. An
  // open row leaves it out.
  if (!open)
    scene.text(row, rt::TextDesc{cutToFit(scene.metrics(), rt::kSystemFont, size, f[1], 220), rt::kSystemFont, size, 24,
                                 y, palette::kText});
  rt::Obj temp = centredText(scene, row, rt::TextDesc{f[2] + "º", rt::kSystemFont, size, 0, y, palette::kText}, 330);
  const float arrow = size * 1.1f;
  if (f[6] == "S" || f[6] == "B")
    scene.image(row, f[6] == "S" ? "images/tendencia_subir.png" : "images/tendencia_bajar.png",
                temp.x() + temp.width() + 4, (h - arrow) / 2, arrow, arrow);
  centredText(scene, row, rt::TextDesc{f[3] + "º", rt::kSystemFont, size, 0, y, palette::kPrimary}, 450);
  if (f[4] == "1")
    centredText(scene, row, rt::TextDesc{"Encendido", rt::kSystemBoldFont, size, 0, y, palette::kRising}, 590);
  else if (f[4] == "0")
    centredText(scene, row, rt::TextDesc{"Apagado", rt::kSystemFont, size, 0, y, palette::kTextMuted}, 590);
}

void ThermostatScreen::selectRow(const Record& fields) {
  // The choice is made before the redraw, which reads the selected device's values from
  // ctx_.datos.
  ctx_.status.chooseRow(DeviceKind::Thermostat, fields);
  actualizavalorespantalla();
}

}  // namespace zelvo
