/*
 * Draws the period editor and changes its own copy of a period until the user confirms or goes
 * back. open() builds the fixed parts and the touch zones once; the times and the profile live in
 * two subgroups that are redrawn after each accepted button press. Nothing is sent from here:
 * "Confirmar" checks the day and the period, then passes the period to the callback given to
 * open(). Both callbacks may close the editor while its own touch handler is still running.
 */
#include "screens/programming/PeriodEditor.h"

#include "core/Notices.h"
#include "core/Palette.h"
#include "core/SharedState.h"
#include "screens/programming/ProgrammeLayout.h"
#include "service/Cloud.h"
#include "service/ProgrammeDay.h"
#include "shell/Context.h"
#include "shell/Widgets.h"

namespace zelvo {

namespace {

// Left to right as on screen; the index gives the column of the buttons, and drawFields() lists
// its texts in the same order.
constexpr TimeField kTimeFields[] = {TimeField::StartHour, TimeField::StartMinute, TimeField::EndHour,
                                     TimeField::EndMinute};

NoticeDesc dayNotReceived() {
  return NoticeDesc{.title = "Dia No Recibido",
                    .lines = {" No se ha recibido la ", " programacion de este dia ", " y no se puede guardar. ",
                              " Pulse Atras para volver ", " a cargarla. "},
                    .kind = "a"};
}

}  // namespace

PeriodEditor::PeriodEditor(Context& ctx) : ctx_(ctx) {}

// The two subgroups are children of group_ and go with it. Their handles are cleared so that the
// next drawFields() and drawProfile() do not remove objects of an earlier opening.
void PeriodEditor::close() {
  group_.remove();
  fieldsGroup_ = {};
  profileButton_ = {};
}

void PeriodEditor::open(rt::Obj parent, int dia, const Period& period, const std::string& unidad, Actions actions) {
  // Clears the previous drawing before group_ is given a new value; otherwise the old group would
  // stay on screen with no handle left to remove it.
  close();
  dia_ = dia;
  period_ = period;
  unidad_ = unidad;
  actions_ = std::move(actions);
  rt::Scene& scene = ctx_.rt.scene;
  group_ = scene.group(parent);

  programmeLayout::headerBetweenRules(scene, group_, "Seleccion de Horario ", kTop, 26);
  const float labelsY = kTop + 40;
  // Each label is centred over its pair of fields: 30 + 165 = 195 for the start and 30 + 3 × 165 =
  // 525 for the end.
  centredText(scene, group_, rt::TextDesc{"Horario Inicio  ", rt::kSystemFont, 22, 0, labelsY, palette::kTextMuted},
              kButtonsX + kFieldW);
  centredText(scene, group_, rt::TextDesc{"Horario Fin ", rt::kSystemFont, 22, 0, labelsY, palette::kTextMuted},
              kButtonsX + 3 * kFieldW);
  // The two halves apart: start on the left, end on the right.
  scene.rect(group_, 359, labelsY + 4, 2, kDownY + 53 - labelsY - 4).fill(palette::kLine);

  scene.image(group_, "images/4botonesmas.png", kButtonsX, kUpY, 660, 53);
  scene.image(group_, "images/4botonesmenos.png", kButtonsX, kDownY, 660, 53);
  // The plus and minus signs are single images, so invisible rectangles make the columns
  // touchable: four of 165 cover the 660 of the image. The field is captured by value because the
  // handlers outlive the loop.
  for (size_t i = 0; i < std::size(kTimeFields); ++i) {
    const float x = kButtonsX + float(i) * kFieldW;
    const TimeField timeField = kTimeFields[i];
    scene.rect(group_, x, kUpY, kFieldW, 53).noFill().onTouch([this, timeField](const rt::TouchEvent& e) {
      return onButton(e, [this, timeField] { stepFieldUp(period_, timeField); });
    });
    scene.rect(group_, x, kDownY, kFieldW, 53).noFill().onTouch([this, timeField](const rt::TouchEvent& e) {
      return onButton(e, [this, timeField] { stepFieldDown(period_, timeField); });
    });
  }

  programmeLayout::headerBetweenRules(scene, group_, "Perfil de Temperatura", kProfileTop, 26);
  scene.image(group_, "images/boton_atras.png", 40, kArrowsY, 70, 70).onTouch([this](const rt::TouchEvent& e) {
    return onButton(e, [this] { period_.profile = previousProfile(period_.profile); });
  });
  scene.image(group_, "images/boton_delante.png", 610, kArrowsY, 70, 70).onTouch([this](const rt::TouchEvent& e) {
    return onButton(e, [this] { period_.profile = nextProfile(period_.profile); });
  });

  Button back = drawButton(scene, group_, 50, kActionsY, 290, 66, "Atras", outlineButton(), 28);
  back.face.onTouch([this](const rt::TouchEvent&) {
    // Any touch: the screen rebuilds, removing this editor under the finger.
    if (actions_.back) actions_.back();
    return true;
  });
  Button confirm = drawButton(scene, group_, 380, kActionsY, 290, 66, "Confirmar", primaryButton(), 28);
  confirm.face.onTouch([this](const rt::TouchEvent& e) {
    if (!ctx_.state.acceptTouch(e)) return true;
    // Read at the touch: a programme reply may have landed since the editor opened.
    const std::vector<Text>& days = ctx_.g.prog_dia;
    // The order of the tests matters: the range guards the index, and the index must hold a day
    // before its text can be read. The day is judged before the period, so a missing day gives its
    // own notice even when the times are wrong too.
    if (dia_ < 1 || size_t(dia_) > days.size() || !days[size_t(dia_ - 1)] || !isFullDay(*days[size_t(dia_ - 1)])) {
      ctx_.notices.aviso(dayNotReceived());
    } else if (isValidPeriod(period_)) {
      // The callback may tear the editor down, so nothing but the return follows it.
      if (actions_.confirm) actions_.confirm(period_);
    } else {
      ctx_.notices.aviso(infoNotice(" Horario Incorrecto", {" La hora de inicio debe ser ", " anterior a la hora ",
                                                            " de fin del periodo ", " ", " "}));
    }
    return true;
  });

  drawFields();
  drawProfile();
}

// Both groups are redrawn whichever button was pressed, since a step of the start can also move
// the end. A refused touch changes nothing but still returns true.
bool PeriodEditor::onButton(const rt::TouchEvent& e, const std::function<void()>& onChange) {
  if (!ctx_.state.acceptTouch(e)) return true;
  onChange();
  drawFields();
  drawProfile();
  return true;
}

void PeriodEditor::drawFields() {
  rt::Scene& scene = ctx_.rt.scene;
  fieldsGroup_.remove();
  fieldsGroup_ = scene.group(group_);
  // Must keep the order of kTimeFields, or a button would change a different field from the one
  // above or below it.
  const std::string fieldTexts[] = {hourText(period_.startHour), minutesText(period_.startMinute),
                                    hourText(period_.endHour), minutesText(period_.endMinute)};
  for (size_t i = 0; i < std::size(fieldTexts); ++i)
    centredText(scene, fieldsGroup_, rt::TextDesc{fieldTexts[i], rt::kAppFont, 94, 0, kFieldsY, palette::kPrimaryDark},
                kButtonsX + (float(i) + 0.5f) * kFieldW);
}

void PeriodEditor::drawProfile() {
  rt::Scene& scene = ctx_.rt.scene;
  profileButton_.remove();
  profileButton_ = scene.group(group_);
  const int id = period_.profile;
  const auto& names = ctx_.g.nombre_perfil_temperatura;
  // The names may be fewer than ten; a profile without one shows its number. The cast also sends a
  // negative id to this fallback, because it becomes a very large index.
  const std::string name = size_t(id) < names.size() ? names[size_t(id)] : std::to_string(id);
  const auto value = ctx_.g.perfil_temperatura.find(id);
  // The unit is added only to a known value, so a missing one reads "--" alone.
  const std::string shown = value == ctx_.g.perfil_temperatura.end() ? "--" : value->second + unidad_;
  rt::Obj title =
      fitText(scene, profileButton_,
              rt::TextDesc{"Perfil: " + name, rt::kSystemBoldFont, 28, 0, kArrowsY - 6, palette::kText}, 460);
  // The width is known only once the text has been fitted, so it is created at x 0 and centred
  // afterwards.
  title.pos(360 - title.width() / 2, kArrowsY - 6);
  centredText(scene, profileButton_,
              rt::TextDesc{"Temperatura: " + shown, rt::kSystemFont, 24, 0, kArrowsY + 32, palette::kTextMuted}, 360);
  scene.image(profileButton_, "images/fondorango" + std::to_string(id) + ".png", 250, kArrowsY + 70, 220, 26);
}

}  // namespace zelvo
