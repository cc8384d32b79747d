/*
 * Draws the settings of the selected device as tabs of cards and applies the user's touches to
 * them. escenaprincipal() builds the frame and starts a timer, which draws the cards once the
 * values they need are present. The card helpers each take a top and return the top for the next
 * card, so a tab is a chain of calls. Touch handlers change a value through deviceSettings and
 * then redraw from ctx_.datos, the state that all the cards read. Choosing a tab tears the whole
 * screen down and builds it again.
 */
#include "screens/settings/SettingsScreen.h"

#include <memory>

#include "core/DeviceTable.h"
#include "core/Format.h"
#include "core/Navigation.h"
#include "core/Notices.h"
#include "core/Palette.h"
#include "core/Selections.h"
#include "core/SharedState.h"
#include "core/Ventana.h"
#include "screens/settings/SettingsTabs.h"
#include "service/Cloud.h"
#include "service/Commands.h"
#include "service/Consumption.h"
#include "service/DeviceSettings.h"
#include "service/PushTopics.h"
#include "shell/BottomBar.h"
#include "shell/Context.h"
#include "shell/Widgets.h"
#include "store/Store.h"

namespace zelvo {

using ajustes::Arrow;
using ajustes::Chosen;
using ajustes::Step;
using ajustes::Stepped;

namespace {

constexpr int64_t kButtonDelayMs = 100, kNotificationDelayMs = 150;

// Frame.
constexpr float kTitleY = 100, kTabsX = 30, kTabsY = 180, kTabsW = 660, kTabsH = 58, kTabW = 220;
// "Enviar" ends on 1160, the bar's highest top.
constexpr float kValueMargin = 8;  // between a stepper's value and its buttons
// The button's right edge, 475 + 215 = 690, lines up with that of the cards, 30 + 660.
constexpr float kSendX = 475, kSendY = 1101, kSendW = 215, kSendH = 59;
// Blocks: cards 660 wide from the first top, one under the other.
constexpr float kFirstBlock = 262, kGap = 12, kCardX = 30, kCardW = 660, kInnerX = 60;
// The heights must keep the tallest tab clear of "Enviar". That tab is "grafico": its five
// selectors start at 262 and step by 150 + 12, so the last one ends at 1060, above the button's
// top of 1101.
constexpr float kStepperH = 165, kSelectorH = 150, kSwitchH = 130, kHeatCoolH = 150, kActivationH = 230;
// kSwitchH_ is the height of the switch image, while kSwitchH is that of the card around it. The
// image starts at x = 30 + 660 - 30 - 121 = 539.
constexpr float kSwitchW = 121, kSwitchH_ = 65, kSwitchX = kCardX + kCardW - 30 - kSwitchW;

constexpr const char* kOn = "images/boton_deslizante_izquierda_azul.png";
constexpr const char* kOff = "images/boton_deslizante_derecha_gris.png";
// Used by the heating/cooling switch, where the right position is an active choice and so is blue
// rather than the grey of kOff.
constexpr const char* kRight = "images/boton_deslizante_derecha_azul.png";

rt::TextDesc blockTitle(const std::string& text, float y) {
  return rt::TextDesc{text, rt::kSystemBoldFont, 26, kInnerX, y, palette::kPrimaryDark};
}
rt::TextDesc descLine(const std::string& text, float y) {
  return rt::TextDesc{text, rt::kSystemFont, 21, kInnerX, y, palette::kTextMuted};
}

}  // namespace

SettingsScreen::SettingsScreen(Context& ctx) : ctx_(ctx), calibrationSequence_(ctx) {}

void SettingsScreen::escenaprincipal() {
  // Built anew: nothing of an earlier build stays.
  borrarescenaprincipal();
  const Datos& d = ctx_.datos;
  ctx_.nav.setCurrent(ventana::ajustes);
  // Must come before drawTabs() and drawBlocks(), since both read tipo_ajuste to decide what is
  // selected.
  ctx_.state.settleSettingsTab();

  rt::Scene& scene = ctx_.rt.scene;
  group_ = scene.group(scene.root());
  scene.image(group_, "images/color_fondo.png", 0, 0, 720, 1280);
  if (d.idzelvo) drawSend();
  if (d.zona)
    centredText(scene, group_,
                rt::TextDesc{cutToFit(scene.metrics(), rt::kAppFont, 40, "Ajustes de " + *d.zona, 560), rt::kAppFont,
                             40, 0, kTitleY, palette::kPrimaryDark},
                360);
  ctx_.bar.escenaprincipal();
  ctx_.store.SQLtoVariables();
  drawTabs();
  // The cards are not drawn here, even when the values are already present: the first check that
  // finds them ready does it. Until then the screen shows only its frame and tabs.
  checkTimer_ = ctx_.rt.timers.every(kBlockCheckMs, [this] { checkBlocks(); });
}

// Also runs at the start of every build, so it has to cope with members that hold nothing yet. The
// timer goes first, so that no check can draw cards into a group that is being removed. The name
// field is created through the fields service and not inside group_, so it needs its own removal.
void SettingsScreen::borrarescenaprincipal() {
  checkTimer_.cancel();
  calibrationSequence_.stop();
  nameField_.remove();
  blocks_.remove();
  group_.remove();
}

void SettingsScreen::drawSend() {
  rt::Scene& scene = ctx_.rt.scene;
  rt::Obj button = scene.image(group_, "images/boton_vacio.png", kSendX, kSendY, kSendW, kSendH);
  rt::Obj label = scene.text(group_, rt::TextDesc{"Enviar", rt::kAppFont, 30, 0, 0, palette::kOnPrimary});
  // The artwork's face is its top 54 points.
  label.pos(kSendX + (kSendW - label.width()) / 2, kSendY + (54 - label.height()) / 2);
  // A type with a consumption target sends its monthly target. The others, including a type not
  // found in the table, send the thermostat data. The consumption handler receives the event
  // whole, so no acceptTouch() is applied here on that path.
  if (const DeviceType* t = deviceTypeOf(ctx_.datos.tipo_de_dispostivo); t && t->consumptionTarget) {
    button.onTouch([this](const rt::TouchEvent& e) { return ctx_.consumption.envio_consumo_mensual(e); });
  } else {
    button.onTouch([this](const rt::TouchEvent& e) {
      if (ctx_.state.acceptTouch(e, kButtonDelayMs)) ctx_.commands.enviamosdatoshistemqtt();
      return true;
    });
  }
}

void SettingsScreen::drawTabs() {
  rt::Scene& scene = ctx_.rt.scene;
  const auto tabs = ajustes::tabsFor(ctx_.datos.tipo_de_dispostivo);
  scene.image(group_, "images/3botones.png", kTabsX, kTabsY, kTabsW, kTabsH);
  for (size_t i = 0; i < tabs.size(); ++i) {
    // The artwork is three equal thirds of 220, so the tabs start at 30, 250 and 470.
    const float x = kTabsX + float(i) * kTabW;
    const bool selected = ctx_.datos.tipo_ajuste == tabs[i].value;
    if (selected)
      scene.roundedRect(group_, x + 7, kTabsY + 6, kTabW - 14, kTabsH - 15, 17).fill(palette::kPrimary).alpha(0.22f);
    rt::Obj label = centredText(scene, group_,
                                rt::TextDesc{tabs[i].label, selected ? rt::kSystemBoldFont : rt::kSystemFont, 27, 0, 0,
                                             selected ? palette::kPrimary : palette::kPrimaryDark},
                                x + kTabW / 2);
    // centredText() settles x; y is set here from the measured height. The 4 taken off the bar's
    // height centres the label in its upper 54 points.
    label.pos(label.x(), kTabsY + (kTabsH - 4 - label.height()) / 2);
    // The whole third takes the touch, the text included.
    scene.rect(group_, x, kTabsY, kTabW, kTabsH).noFill().onTouch([this, &tab = tabs[i]](const rt::TouchEvent& e) {
      if (!ctx_.state.acceptTouch(e, kButtonDelayMs)) return true;
      // The choice has to be stored before the rebuild, because the new tabs and cards are drawn
      // from it.
      ctx_.state.selectSettingsTab(tab);
      borrarescenaprincipal();
      escenaprincipal();
      return true;
    });
  }
}

// Tells whether the cards can be drawn: this screen must be the current one, and the user and
// tempsel must be known. Thermostat types also need histe and diferencial. A missing tempmin does
// not hold the cards back; its stepper shows blank and steps from 0.
bool SettingsScreen::valuesReady() const {
  const Datos& d = ctx_.datos;
  if (ctx_.g.ventana != ventana::ajustes || !d.user || !d.tempsel) return false;
  const DeviceType* t = deviceTypeOf(d.tipo_de_dispostivo);
  return !(t && t->thermostatSettings) || (d.histe && d.diferencial);
}

void SettingsScreen::checkBlocks() {
  if (!valuesReady()) return;
  // Cancelled before drawing, so the cards are drawn once per build. Values that arrive later do
  // not redraw them; only the touch handlers or a rebuild do.
  checkTimer_.cancel();
  drawBlocks();
}

// Fills the selected tab from the first top downwards. y carries the layout: each helper gets the
// top returned by the one before, so inserting or removing a card shifts those below it. A tab
// that matches no branch, or "otros" on a type without thermostat settings, stays empty.
void SettingsScreen::drawBlocks() {
  const Datos& d = ctx_.datos;
  blocks_.remove();
  blocks_ = ctx_.rt.scene.group(group_);
  const std::string& tab = d.tipo_ajuste;
  const DeviceType* typeRow = deviceTypeOf(d.tipo_de_dispostivo);
  const bool thermostat = typeRow && typeRow->thermostatSettings;
  float y = kFirstBlock;
  if (tab == "temperatura") {
    y = stepper(Stepped::histe, " Histeresis: ", y);
    y = stepper(Stepped::tempmin, " Temperatura Minima Antihielo: ", y);
    y = stepper(Stepped::diferencial, " Diferencial de Temperatura:  ", y);
    drawHeatCool(y);
  } else if (tab == "grafico") {
    y = selector(Chosen::color1, "Seleccion Color 1", {"Color del texto  ", "principal que se ", "mostrara en Zelvo"},
                 y);
    y = selector(Chosen::color2, "Seleccion Color 2", {"Color del texto  ", "secundario que ", "mostrara en Zelvo"}, y);
    y = selector(Chosen::color3, "Seleccion Color 3", {"Color de los", "Bloques que se ", "mostrara en Zelvo"}, y);
    y = selector(Chosen::color4, "Seleccion Color 4", {"Color de las lineas", "que se mostrara ", "en Zelvo"}, y);
    selector(Chosen::fondo, "Seleccionar Tema", {"Tema que se ", "mostrara en la", "pantalla del Zelvo"}, y);
  } else if (tab == "otros" && thermostat) {
    y = drawSwitch(SwitchSetting::atenuar,
                   " Modo Noche:  ", {"Evitamos que encienda la pantalla ", "mediante cambios de luz o avisos"}, y,
                   kButtonDelayMs, &SettingsScreen::sendDimming);
    y = drawSwitch(SwitchSetting::botonbloqueo, "  Bloqueo Botones  ",
                   {"Bloqueamos los Botones de Zelvo ", "evitamos uso no permitido"}, y, kButtonDelayMs,
                   &SettingsScreen::sendKeyLock);
    y = drawSwitch(SwitchSetting::activar_notificacion, "  Notificaciones  ",
                   {"Activamos Notificaciones ", "de encendido/apagado"}, y, kNotificationDelayMs,
                   &SettingsScreen::toggleNotifications);
    drawActivation(y);
  } else if (tab == "persiana") {
    drawSwitch(SwitchSetting::activar_notificacion, "  Notificaciones  ",
               {"Activamos Notificaciones ", "de encendido/apagado"}, y, kNotificationDelayMs,
               &SettingsScreen::toggleNotifications);
  } else if (tab == "medidor") {
    stepper(Stepped::consumo, " Consumo Mensual Objetivo: ", y);
  } else if (tab == "calibrar") {
    // This tab draws no card: opening it starts the sequence, whose notices do the talking.
    // Changing tab or leaving goes through borrarescenaprincipal(), which stops it, so coming back
    // begins again from the first step. A type missing from the table counts as having no
    // calibration.
    switch (typeRow ? typeRow->calibration : CalibrationKind::None) {
      case CalibrationKind::None:
        break;
      case CalibrationKind::Blinds:
        calibrationSequence_.start(CalibrationSequence::blinds());
        break;
      case CalibrationKind::Meter:
        calibrationSequence_.start(CalibrationSequence::medidor());
        break;
    }
  }
}

// Returns the top for the next card: a stepper at 262 gives 262 + 165 + 12 = 439.
float SettingsScreen::drawCard(float top, float h) {
  ctx_.rt.scene.roundedRect(blocks_, kCardX, top, kCardW, h, 24).fill(palette::kPanel).stroke(palette::kPanelBorder, 2);
  return top + h + kGap;
}

// Draws a value between two double-button images, with four invisible zones over them to take the
// touches. The images start at 44 and 476 and are 200 wide, which leaves 476 - 244 - 16 = 216 for
// the value and its unit.
float SettingsScreen::stepper(Stepped field, const std::string& title, float top) {
  rt::Scene& scene = ctx_.rt.scene;
  const float next = drawCard(top, kStepperH);
  titleBetweenRules(scene, blocks_, rt::TextDesc{title, rt::kSystemBoldFont, 26, 0, top + 16, palette::kPrimaryDark},
                    360, kInnerX, kCardX + kCardW - 30, palette::kLine);
  const float imageY = top + 60, imageW = 200, imageH = 90;
  const float leftX = kCardX + 14, rightX = kCardX + kCardW - 14 - imageW;
  scene.image(blocks_, "images/botones--.png", leftX, imageY, imageW, imageH);
  scene.image(blocks_, "images/botones++.png", rightX, imageY, imageW, imageH);

  const bool consumo = field == Stepped::consumo;
  const float valueY = top + 70;
  // The value and its unit fit between the two pairs of buttons: shrunk, then cut.
  const float room = rightX - (leftX + imageW) - 2 * kValueMargin;
  // The handle is shared because showChoice is copied into each zone's handler and replaces the
  // text object every time it runs. With a handle of its own, each copy would remove a text
  // already replaced and leave the current one on screen.
  auto value = std::make_shared<rt::Obj>();
  rt::Obj unidad;
  if (consumo) unidad = scene.text(blocks_, rt::TextDesc{"KW", rt::kAppFont, 30, 0, valueY + 30, palette::kTextMuted});
  auto showChoice = [this, field, value, unidad, valueY, room]() mutable {
    rt::Scene& scene = ctx_.rt.scene;
    const float unitW = unidad ? unidad.width() + 8 : 0;
    value->remove();
    *value = scene.text(blocks_, fitDesc(scene.metrics(),
                                         rt::TextDesc{ajustes::displayedValue(field, steppedValue(ctx_.datos, field)),
                                                      rt::kAppFont, 60, 0, valueY, palette::kPrimary},
                                         room - unitW, 24));
    // Centres value and unit as one piece on 360. With a value 100 wide and a unit 40 wide, unitW
    // is 48, left is 286, and the unit runs from 394 to 434, as far from 360 as the left edge.
    const float left = 360 - (value->width() + unitW) / 2;
    value->pos(left, value->y());
    unidad.pos(left + value->width() + 8, unidad.y());
  };
  showChoice();

  // Left to right: "menosmin", "menos" over the left pair; "mas", "masmin" over the right.
  struct Zone {
    float x, w;
    Step step;
  };
  // The zones are uneven, following the two halves of each image: 44 to 134 and 134 to 244 on the
  // left, 476 to 586 and 586 to 676 on the right.
  const Zone zones[] = {{leftX, 90, Step::fineDown},
                        {leftX + 90, imageW - 90, Step::down},
                        {rightX, 110, Step::up},
                        {rightX + 110, imageW - 110, Step::fineUp}};
  for (const Zone& z : zones) {
    rt::Obj zone = scene.rect(blocks_, z.x, imageY, z.w, imageH);
    zone.noFill().onTouch([this, field, step = z.step, zone, showChoice](const rt::TouchEvent& e) mutable {
      // A touch outside the zone is dropped before acceptTouch() is asked. Either refusal still
      // returns true, as an accepted touch does.
      if (!touchInside(zone, e) || !ctx_.state.acceptTouch(e, kButtonDelayMs)) return true;
      ctx_.deviceSettings.setSteppedValue(field,
                                          ajustes::stepValue(field, steppedValue(ctx_.datos, field).value_or(0), step));
      // Reads the value back from ctx_.datos, so it has to follow setSteppedValue(). The handler
      // itself sends no command; that is left to "Enviar".
      showChoice();
      return true;
    });
  }
  return next;
}

// Draws a choice as a swatch centred on 520 with an arrow on each side. The theme's swatch is
// larger, so its arrows sit closer to it: they start at 372 and 598, against 386 and 584 for a
// colour.
float SettingsScreen::selector(Chosen field, const std::string& title, const std::array<std::string, 3>& lines,
                               float top) {
  rt::Scene& scene = ctx_.rt.scene;
  const float next = drawCard(top, kSelectorH);
  scene.text(blocks_, blockTitle(title, top + 16));
  for (size_t i = 0; i < lines.size(); ++i) scene.text(blocks_, descLine(lines[i], top + 54 + float(i) * 26));

  const bool isTheme = field == Chosen::fondo;
  const float arrowY = top + (kSelectorH - 70) / 2, centre = 520;
  const float swatchW = isTheme ? 140 : 100, swatchH = isTheme ? 91 : 70;
  const float swatchY = top + (kSelectorH - swatchH) / 2;
  // A value without a swatch (missing, out of range) shows none.
  rt::Obj swatch = scene.image(blocks_, "", centre - swatchW / 2, swatchY, swatchW, swatchH);
  // The choice is held as text, so it is parsed each time. Unlike the stepper's text, the swatch
  // object is kept and only its picture and visibility change, so copying its handle into both
  // arrows is enough.
  auto showChoice = [this, field, swatch]() mutable {
    const std::string file = ajustes::choiceText(field, parseNumber(chosenValue(ctx_.datos, field)));
    swatch.image(file).visible(!file.empty());
  };
  showChoice();
  const float gapX = isTheme ? 8 : 14;
  for (auto [file, arrow, x] : {std::tuple{"images/boton_atras.png", Arrow::down, centre - swatchW / 2 - gapX - 70},
                                std::tuple{"images/boton_delante.png", Arrow::up, centre + swatchW / 2 + gapX}}) {
    rt::Obj img = scene.image(blocks_, file, x, arrowY, 70, 70);
    // clang 14 cannot capture a structured binding: copied.
    img.onTouch([this, field, arrow = arrow, img, showChoice](const rt::TouchEvent& e) mutable {
      if (!touchInside(img, e) || !ctx_.state.acceptTouch(e, kButtonDelayMs)) return true;
      // Text that does not parse as a number steps from 0.
      ctx_.deviceSettings.setChosenValue(
          field, ajustes::stepChoice(field, parseNumber(chosenValue(ctx_.datos, field)).value_or(0), arrow));
      showChoice();
      return true;
    });
  }
  return next;
}

// Draws a two-state card; action is the member function that passes the new state on after a flip.
// delayMs goes to acceptTouch(), which lets the notification switches use a longer delay than the
// others.
float SettingsScreen::drawSwitch(SwitchSetting field, const std::string& title, const std::array<std::string, 2>& lines,
                                 float top, int64_t delayMs, void (SettingsScreen::*action)()) {
  rt::Scene& scene = ctx_.rt.scene;
  const float next = drawCard(top, kSwitchH);
  scene.text(blocks_, blockTitle(title, top + 18));
  scene.text(blocks_, descLine(lines[0], top + 58));
  scene.text(blocks_, descLine(lines[1], top + 84));
  const Text& value = switchValue(ctx_.datos, field);
  // A value that is neither "SI" nor "NO" has no position to show, so the card keeps its texts but
  // gets no switch. The next top is the same either way, and the cards below do not move.
  if (value != "SI" && value != "NO") return next;
  rt::Obj img =
      scene.image(blocks_, value == "SI" ? kOn : kOff, kSwitchX, top + (kSwitchH - kSwitchH_) / 2, kSwitchW, kSwitchH_);
  img.onTouch([this, field, img, delayMs, action](const rt::TouchEvent& e) mutable {
    if (!touchInside(img, e) || !ctx_.state.acceptTouch(e, delayMs)) return true;
    // The flip comes first because both the picture and the action depend on the new value;
    // toggleNotifications(), for one, stores it and logs it.
    ctx_.deviceSettings.flipSwitch(field);
    img.image(switchValue(ctx_.datos, field) == "SI" ? kOn : kOff);
    (this->*action)();
    return true;
  });
  return next;
}

void SettingsScreen::sendDimming() { ctx_.commands.enviarmodoatenuacion(); }

void SettingsScreen::sendKeyLock() { ctx_.commands.enviarmodobloqueo(); }

void SettingsScreen::toggleNotifications() {
  const Datos& d = ctx_.datos;
  ctx_.deviceSettings.storeNotifications();
  // Every device of the home, of every type, not only the type polled last.
  ctx_.pushTopics.apply();
  ctx_.log.info_con(std::string("Notificaciones ") + (d.activar_notificacion == "SI" ? "activadas" : "desactivadas"),
                    3);
}

float SettingsScreen::drawHeatCool(float top) {
  rt::Scene& scene = ctx_.rt.scene;
  const Datos& d = ctx_.datos;
  const float next = drawCard(top, kHeatCoolH);
  titleBetweenRules(
      scene, blocks_,
      rt::TextDesc{" Modo Calefaccion / Refrigeracion  ", rt::kSystemBoldFont, 26, 0, top + 16, palette::kPrimaryDark},
      360, kInnerX, kCardX + kCardW - 30, palette::kLine);
  const float switchX = 360 - kSwitchW / 2, switchY = top + 66;
  // Each side has its own group, so that one alpha value dims both of its lines together.
  rt::Obj leftHalf = scene.group(blocks_), rightHalf = scene.group(blocks_);
  {
    rt::TextDesc t{" Modo ", rt::kSystemFont, 24, 0, switchY, palette::kTextMuted};
    rightAlignedText(scene, leftHalf, t, switchX - 18);
    t.text = " Calefaccion ";
    t.y = switchY + 30;
    t.color = palette::kRising;
    t.font = rt::kSystemBoldFont;
    rightAlignedText(scene, leftHalf, t, switchX - 18);
    rt::TextDesc r{" Modo ", rt::kSystemFont, 24, switchX + kSwitchW + 18, switchY, palette::kTextMuted};
    scene.text(rightHalf, r);
    r.text = " Refrigeracion ";
    r.y = switchY + 30;
    r.color = palette::kFalling;
    r.font = rt::kSystemBoldFont;
    scene.text(rightHalf, r);
  }
  // Without a known mode there is no switch, and both sides stay at full strength because
  // showChoice has not run.
  if (d.calref != "C" && d.calref != "R") return next;
  rt::Obj img = scene.image(blocks_, kOn, switchX, switchY, kSwitchW, kSwitchH_);
  auto showChoice = [this, img, leftHalf, rightHalf]() mutable {
    const bool isHeat = ctx_.datos.calref == "C";
    img.image(isHeat ? kOn : kRight);
    leftHalf.alpha(isHeat ? 1 : 0.35f);
    rightHalf.alpha(isHeat ? 0.35f : 1);
  };
  showChoice();
  img.onTouch([this, img, showChoice](const rt::TouchEvent& e) mutable {
    if (!touchInside(img, e) || !ctx_.state.acceptTouch(e, kButtonDelayMs)) return true;
    // The order matters: showChoice and the command come after the flip so that they work on the
    // new mode. Unlike the steppers, this switch sends at once, with the same command that
    // "Enviar" uses for thermostats.
    ctx_.deviceSettings.flipHeatCool();
    showChoice();
    ctx_.commands.enviamosdatoshistemqtt();
    return true;
  });
  return next;
}

float SettingsScreen::drawActivation(float top) {
  rt::Scene& scene = ctx_.rt.scene;
  const float next = drawCard(top, kActivationH);
  scene.text(blocks_, blockTitle(" Activacion Nuevos Dispositivos:  ", top + 18));
  scene.text(blocks_, descLine("Iniciamos la activacion automatica ", top + 58));
  scene.text(blocks_, descLine("de nuevos dispositivos. ", top + 84));
  const float rowY = top + 136;
  scene.text(blocks_, rt::TextDesc{"Nombre: ", rt::kAppFont, 28, kInnerX, rowY + 6, palette::kText});
  rt::FieldDesc f;
  f.x = kInnerX + 124;
  f.y = rowY;
  f.w = 300;
  f.h = 45;
  f.font = rt::kAppFont;
  f.fontSize = 29;
  nameField_ = ctx_.rt.fields.create(f);

  // Reset on each build so that the activation state starts out matching the switch, which is
  // drawn off.
  ctx_.deviceSettings.resetActivation();
  rt::Obj img = scene.image(blocks_, kOff, kSwitchX, rowY - 10, kSwitchW, kSwitchH_);
  img.onTouch([this, img](const rt::TouchEvent& e) mutable {
    if (!touchInside(img, e) || !ctx_.state.acceptTouch(e, kButtonDelayMs)) return true;
    const std::string name = nameField_.text();
    // The name is tested first, so startActivation() is not called for an empty field. Nothing
    // here turns the switch back off; it is drawn off again when the tab is rebuilt.
    if (!name.empty() && ctx_.deviceSettings.startActivation()) {
      img.image(kOn);
      ctx_.rt.fields.dismissKeyboard();
      ctx_.commands.activa_dispositivo(name);
    } else {
      ctx_.notices.aviso(infoNotice(
          "Introduzca el Nombre",
          {" Debe introducir el nombre o ", " zona del nuevo dispositivo ", "que se va a activar ", " ", " "}));
    }
    return true;
  });
  return next;
}

}  // namespace zelvo
