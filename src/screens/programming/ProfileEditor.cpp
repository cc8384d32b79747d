/*
 * Draws the profile editor and keeps an edited copy of one profile's value. Shared state supplies
 * the names and the stored values; loadValue() copies the selected value into value_, and the step
 * buttons change only that copy. After each accepted press of an arrow or a step button, the table
 * and the selection are redrawn. The table goes on showing stored values, while the large figure
 * below shows the edited one. "Guardar" passes the index and the value to the callback given to
 * open(), and storing them is the caller's part.
 */
#include "screens/programming/ProfileEditor.h"

#include "core/Format.h"
#include "core/Notices.h"
#include "core/Palette.h"
#include "core/SharedState.h"
#include "screens/programming/ProgrammeLayout.h"
#include "shell/Context.h"
#include "shell/Widgets.h"

namespace zelvo {

namespace {

// The words of one device kind. valueWord has to occur in legend exactly as written, because
// drawRowsFrom() searches for it to place the value column; the blanks in legend set the distance
// between the columns.
struct ProfileTexts {
  const char* title;
  const char* legend;
  const char* valueWord;  // the word of the legend's middle column
  const char* valueHeader;
};

const ProfileTexts& profileTexts(ProfileKind profileKind) {
  // Static, so the returned reference stays valid after the call.
  static const ProfileTexts thermostat{"Seleccion de Perfil de Temperatura",
                                       "Nombre            Temperatura              Color  ", "Temperatura",
                                       "Temperatura Seleccionada"};
  static const ProfileTexts blinds{"Seleccion de Perfil de Apertura", "Nombre            Apertura              Color  ",
                                   "Apertura", "Apertura Seleccionada"};
  switch (profileKind) {
    case ProfileKind::Thermostat:
      return thermostat;
    case ProfileKind::Blinds:
      return blinds;
  }
  return thermostat;
}

// Used both to draw the legend and to measure it; with two different sizes the columns would no
// longer stand under their words.
constexpr float kLegendSize = 22;
// The selected profile's value, between its step buttons (220 to 500).
constexpr float kValueW = 264;

NoticeDesc unknownValue() {
  return NoticeDesc{.title = "Valor Desconocido",
                    .lines = {" No se ha recibido el valor ", " de este perfil y no se puede ",
                              " guardar. Vuelva a abrir ", " Programar para cargarlo. ", ""},
                    .kind = "a"};
}

}  // namespace

ProfileEditor::ProfileEditor(Context& ctx) : ctx_(ctx) {}

// The rows and the selection are children of group_, so removing it takes them away and only their
// handles need clearing.
void ProfileEditor::close() {
  group_.remove();
  rowsGroup_ = {};
  selection_ = {};
}

void ProfileEditor::open(rt::Obj parent, ProfileKind profileKind, const std::string& unidad, Actions actions) {
  close();
  profileKind_ = profileKind;
  unidad_ = unidad;
  actions_ = std::move(actions);
  // The index has to be set before loadValue(), which reads it; otherwise profile 0 would open
  // with the value of the profile selected in an earlier opening.
  selectedIndex_ = 0;
  loadValue();
  rt::Scene& scene = ctx_.rt.scene;
  group_ = scene.group(parent);
  const ProfileTexts& t = profileTexts(profileKind_);

  programmeLayout::headerBetweenRules(scene, group_, t.title, kTitleY, 28);
  centredText(scene, group_, rt::TextDesc{t.legend, rt::kSystemFont, kLegendSize, 0, kLegendY, palette::kTextMuted},
              360);
  drawRowsFrom();

  programmeLayout::headerBetweenRules(scene, group_, "  Nombre del Perfil  Color Asignado", kSelectionY, 22);
  scene.image(group_, "images/boton_atras.png", 24, kSelectedY, 70, 70).onTouch([this](const rt::TouchEvent& e) {
    return onButton(e, [this] {
      // Select first, then load: the value must belong to the new profile, as both are later saved
      // together.
      selectedIndex_ = previousProfile(selectedIndex_);
      loadValue();
    });
  });
  scene.image(group_, "images/boton_delante.png", 626, kSelectedY, 70, 70).onTouch([this](const rt::TouchEvent& e) {
    return onButton(e, [this] {
      selectedIndex_ = nextProfile(selectedIndex_);
      loadValue();
    });
  });

  programmeLayout::headerBetweenRules(scene, group_, t.valueHeader, kValueHeaderY, 22);
  const float buttonsY = kValueY - 6;
  scene.image(group_, "images/botones--.png", 20, buttonsY, 200, 90);
  scene.image(group_, "images/botones++.png", 500, buttonsY, 200, 90);
  // Touch zones over the circles of the two images.
  struct ButtonZone {
    ValueButton valueButton;
    float cx, r;
  };
  // Centres are given as the image's x plus an offset inside it. For FineDown, 20 + 40 = 60 with
  // radius 32 gives a square from x 28 to 92 and, with buttonsY at 774, from y 786 to 850.
  const ButtonZone zonas[] = {{ValueButton::FineDown, 20 + 40, 32},
                              {ValueButton::Down, 20 + 145, 42},
                              {ValueButton::Up, 500 + 55, 42},
                              {ValueButton::FineUp, 500 + 160, 32}};
  for (const ButtonZone& z : zonas)
    scene.rect(group_, z.cx - z.r, buttonsY + 44 - z.r, 2 * z.r, 2 * z.r)
        .noFill()
        .onTouch([this, valueButton = z.valueButton](const rt::TouchEvent& e) {
          return onButton(e, [this, valueButton] {
            if (value_) value_ = stepProfileValue(profileKind_, valueButton, *value_);
          });
        });

  Button back = drawButton(scene, group_, 50, kActionsY, 290, 66, "Atras", outlineButton(), 28);
  back.face.onTouch([this](const rt::TouchEvent&) {
    // May remove this editor, so only the return comes after it.
    if (actions_.back) actions_.back();
    return true;
  });
  Button save = drawButton(scene, group_, 380, kActionsY, 290, 66, "Guardar", primaryButton(), 28);
  save.face.onTouch([this](const rt::TouchEvent& e) {
    if (!ctx_.state.acceptTouch(e)) return true;
    // Saving stops here while the value is unknown, which is what makes the dereference below
    // valid.
    if (!value_) {
      ctx_.notices.aviso(unknownValue());
      return true;
    }
    if (actions_.save) actions_.save(selectedIndex_, *value_);
    return true;
  });

  drawSelection();
}

void ProfileEditor::loadValue() {
  const auto it = ctx_.g.perfil_temperatura.find(selectedIndex_);
  // Emptied before the lookup, so a profile without a stored value cannot keep the figure of the
  // one selected before it.
  value_.reset();
  if (it != ctx_.g.perfil_temperatura.end()) value_ = parseNumber(it->second);
}

// The table is redrawn as well as the selection because its highlighted row follows
// selectedIndex_. A refused touch skips the change and both drawings.
bool ProfileEditor::onButton(const rt::TouchEvent& e, const std::function<void()>& onChange) {
  if (!ctx_.state.acceptTouch(e)) return true;
  onChange();
  drawRowsFrom();
  drawSelection();
  return true;
}

// The columns line up under the legend's words.
void ProfileEditor::drawRowsFrom() {
  rt::Scene& scene = ctx_.rt.scene;
  rowsGroup_.remove();
  rowsGroup_ = scene.group(group_);
  const ProfileTexts& t = profileTexts(profileKind_);
  rt::TextMetrics& m = scene.metrics();
  const std::string legend = t.legend;
  // The legend is drawn centred on 360, so half its measured width to the left is where its first
  // letter stands. The names start there too.
  const float left = 360 - m.measure(rt::kSystemFont, kLegendSize, legend).width / 2;
  auto widthOf = [&](const std::string& s) { return m.measure(rt::kSystemFont, kLegendSize, s).width; };
  const size_t valueAt = legend.find(t.valueWord);
  const size_t colourAt = legend.find("Color");
  // The text before the word is measured, then half the word is added to reach its centre. With
  // left at 200, 150 of text before it and a word 100 wide, the column is centred on 200 + 150 +
  // 50 = 400.
  const float valueCx = left + widthOf(legend.substr(0, valueAt)) + widthOf(t.valueWord) / 2;
  const float colourCx = left + widthOf(legend.substr(0, colourAt)) + widthOf("Color") / 2;

  // The stripe reaches 16 beyond the names on the left and 16 beyond the swatch on the right; 70
  // is half the swatch's width of 140.
  const float stripeX = left - 16, stripeW = colourCx + 70 + 16 - stripeX;
  const auto& names = ctx_.g.nombre_perfil_temperatura;
  for (int id = 0; id < 10; ++id) {
    const float y = kRowsY + float(id) * kRowStep;
    // The selection is tested first, so an odd selected row gets the highlight and not the stripe.
    // Even rows that are not selected have no background. The background is drawn before the texts
    // so that it lies under them.
    if (id == selectedIndex_)
      scene.roundedRect(rowsGroup_, stripeX, y - 1, stripeW, kRowStep - 1, 8).fill(palette::kPrimarySoft);
    else if (id % 2 == 1)
      scene.rect(rowsGroup_, stripeX, y - 1, stripeW, kRowStep - 1).fill(rt::rgb(0xEEF2F8));
    const rt::Color colour = id == selectedIndex_ ? palette::kPrimaryDark : palette::kText;
    const std::string name = size_t(id) < names.size() ? names[size_t(id)] : std::to_string(id);
    scene.text(rowsGroup_, rt::TextDesc{name, rt::kSystemFont, 22, left, y + 2, colour});
    const auto value = ctx_.g.perfil_temperatura.find(id);
    const std::string shown = value == ctx_.g.perfil_temperatura.end() ? "--" : value->second + " " + unidad_;
    // Clear of the colour on its right (and so of the name on its left), shrunk, then cut.
    const float room = 2 * (colourCx - 70 - valueCx) - 16;
    // The distance from the column's centre to the swatch's left edge is half the room, hence the
    // doubling, and the 16 taken off leaves 8 on each side. With centres at 360 and 520 the room
    // is 2 × (520 - 70 - 360) - 16 = 164.
    centredFitText(scene, rowsGroup_, rt::TextDesc{shown, rt::kSystemFont, 22, 0, y + 2, colour}, valueCx, room, 14);
    scene.image(rowsGroup_, "images/fondorango" + std::to_string(id) + ".png", colourCx - 70, y, 140, 29);
  }
}

void ProfileEditor::drawSelection() {
  rt::Scene& scene = ctx_.rt.scene;
  selection_.remove();
  selection_ = scene.group(group_);
  const auto& names = ctx_.g.nombre_perfil_temperatura;
  const std::string name =
      size_t(selectedIndex_) < names.size() ? names[size_t(selectedIndex_)] : std::to_string(selectedIndex_);
  rt::Obj big = fitText(scene, selection_,
                        rt::TextDesc{name, rt::kAppFont, 56, 0, kSelectedY - 2, palette::kPrimaryDark}, 330, 30);
  // Centred by its fitted size: x 275 lies between the left arrow and the swatch, and kSelectedY +
  // 35 is the middle of the arrows, which are 70 high. A name that had to shrink therefore stays
  // level with them.
  big.pos(275 - big.width() / 2, kSelectedY + 35 - big.height() / 2);
  scene.image(selection_, "images/fondorango" + std::to_string(selectedIndex_) + ".png", 480, kSelectedY, 100, 70);
  // Shows value_, with any unsaved steps, and not the stored text that the table shows. The
  // buttons leave 280 between them, so a width of 264 centred on 360 keeps 8 clear on each side.
  rt::Obj value = scene.text(selection_, fitDesc(scene.metrics(),
                                                 rt::TextDesc{(value_ ? numberText(*value_) : "--") + unidad_,
                                                              rt::kAppFont, 65, 0, kValueY, palette::kPrimary},
                                                 kValueW, 30));
  value.pos(360 - value.width() / 2, kValueY + 38 - value.height() / 2);
}

}  // namespace zelvo
