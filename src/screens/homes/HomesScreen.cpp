/*
 * Draws one of three sections (add, choose, delete all) under a selector and turns touches into
 * store changes. The drawing is thrown away and made again from the tables after a change, so
 * `ctx_.datos` is the state the drawing code and the handlers share. Typed accounts travel from
 * the native fields through `accountCheck_` to a reply handler, which stores them only if the form
 * that sent them is still there unchanged. Deletions wait for the answer to a notice. Leaving the
 * screen goes through `borrarescenaprincipal()` before navigation starts, so that no field,
 * question or wait outlives the drawing.
 */
#include "screens/homes/HomesScreen.h"

#include <algorithm>

#include "core/DeviceTable.h"
#include "core/Navigation.h"
#include "core/Notices.h"
#include "core/Palette.h"
#include "core/SharedState.h"
#include "core/Ventana.h"
#include "screens/homes/HomesAccountCheck.h"
#include "screens/homes/HomesLayout.h"
#include "screens/homes/HomesTexts.h"
#include "screens/homes/HomesWidgets.h"
#include "service/Cloud.h"
#include "shell/BottomBar.h"
#include "shell/Context.h"
#include "shell/ScrollingList.h"
#include "shell/StartSequence.h"
#include "shell/Widgets.h"
#include "store/Store.h"

namespace zelvo {

using namespace homes::layout;

namespace {

// These are the delays the handlers hand to `acceptTouch`: the selector tabs, both "Enviar"
// buttons, a row and its "Borrar". The delete-all button uses none of them, because it acts on the
// lift of the finger.
constexpr int64_t kSelectorDelayMs = 100;
constexpr int64_t kSendDelayMs = 100;
constexpr int64_t kChooseDelayMs = 150;
constexpr int64_t kDeleteDelayMs = 400;

// Searches the user names held in memory, so the answer is only as fresh as the last
// `usuariosendb()`. Callers run that first.
bool isSaved(const Datos& d, const std::string& user) {
  return std::find(d.usuarios.begin(), d.usuarios.end(), user) != d.usuarios.end();
}

}  // namespace

HomesScreen::HomesScreen(Context& ctx) : ctx_(ctx), list_(ctx.rt.scene), accountCheck_(ctx, ctx.notices) {}

// Moving `form_` on here makes a reply still on its way, for the add form or the password prompt,
// fail its serial check. The serial is compared only for equality, so it does no harm that a
// rebuild comes through here twice. `section_` lies inside `group_` and goes before it.
void HomesScreen::removeObjects() {
  ++form_;
  // The native fields float above the scene: each goes on its own.
  homeField_.remove();
  userField_.remove();
  passwordField_.remove();
  missingPasswordField_.remove();
  list_.remove();
  section_.remove();
  group_.remove();
}

// Goes further than `removeObjects()`: the list's state, an open question and the wait for its
// answer go too. Code that leaves the screen calls this one, while a plain redraw through
// `escenaprincipal()` keeps the question.
void HomesScreen::borrarescenaprincipal() {
  removeObjects();
  list_.reset();
  // A question still waiting for its answer goes with the wait, or its answer
  // would act on nothing.
  if (question_ != 0 && ctx_.notices.shownSerial() == question_) ctx_.notices.dismiss();
  // Zero stands for no question, which is what the test above relies on, so the serial is cleared
  // together with the wait.
  question_ = 0;
  esperando_respuesta_.cancel();
}

// Used after a change of section or data. An open question is dropped here as well, so a notice
// about the outcome has to be raised after this call, not before it.
void HomesScreen::rebuild() {
  // The list stays scrolled where it was.
  const float scrolled = list_.offset();
  borrarescenaprincipal();
  // The offset is handed back after the list's `reset()` and before `escenaprincipal()` draws the
  // rows, so the new drawing starts from it.
  list_.scrollTo(scrolled);
  escenaprincipal();
}

// Reads the tables first and draws afterwards, since the choice of section and the drawing both
// depend on `datos`. It can run on top of an existing drawing, because it removes the old objects
// itself.
void HomesScreen::escenaprincipal() {
  ctx_.nav.setCurrent(ventana::usuarios);
  Store& store = ctx_.store;
  store.Iniciotabladatos();
  // The rows come from the table itself: choosing a home empties `usuarios`.
  store.usuariosendb();
  store.listadousuarios();
  store.SQLtoVariables();
  // A rebuild keeps an open question and its wait; only the drawing goes.
  removeObjects();

  rt::Scene& scene = ctx_.rt.scene;
  group_ = scene.group(scene.root());
  // The full-size background is the lowest object of the group. A touch that reaches it closes the
  // keyboard and is reported as handled.
  scene.image(group_, "images/color_fondo.png", 0, 0, 720, 1280).onTouch([this](const rt::TouchEvent&) {
    ctx_.rt.fields.dismissKeyboard();
    return true;
  });
  centredText(scene, group_, rt::TextDesc{"Gestion de Viviendas ", rt::kAppFont, 40, 0, kTitleY, palette::kPrimaryDark},
              360);

  // The section is worked out from `datos` and then written back, so the stored selection and the
  // one drawn agree even if they differed before.
  const HomeSection section = shownHomeSection(ctx_.datos);
  ctx_.state.selectHomeSection(section);
  drawSelector(section);
  // The section gets its own group inside `group_`, created after the selector, so that the draw
  // methods below share one parent.
  section_ = scene.group(group_);
  bool homeMissing = false;
  if (section == HomeSection::anadir)
    drawAdd();
  else if (section == HomeSection::seleccion)
    homeMissing = !drawSelection();
  else
    drawDelete();

  ctx_.bar.escenaprincipal();
  // After the bar, so that the notice is drawn above it.
  if (homeMissing)
    ctx_.notices.aviso(homes::noHome());
  else if (missingPasswordField_)
    ctx_.notices.aviso(homes::passwordMissing());
  else
    ctx_.notices.bringToFront();
}

// Splits the 600-point bar into three tabs of 200, starting at x = 60, 260 and 460. Each tab is a
// label with a transparent touch area over it, and the lit one also has a pill inset by 5 points
// on each side, 190 by 54.
void HomesScreen::drawSelector(HomeSection section) {
  rt::Scene& scene = ctx_.rt.scene;
  struct SectionTab {
    const char* label;
    HomeSection section;
  };
  static constexpr SectionTab kSections[] = {
      {"Añadir", HomeSection::anadir}, {"Seleccion", HomeSection::seleccion}, {"Eliminar", HomeSection::eliminar}};
  const float w = kSelectorW / 3, pad = 5;

  scene.roundedRect(group_, kSelectorX, kSelectorY, kSelectorW, kSelectorH, kSelectorH / 2)
      .fill(palette::kPrimarySoft)
      .stroke(palette::kPanelBorder, 2);
  for (size_t i = 0; i < std::size(kSections); ++i) {
    const float x = kSelectorX + w * float(i);
    const bool lit = section == kSections[i].section;
    // A divider is drawn only between two neighbouring unlit tabs, so it never touches the pill.
    // With "Añadir" lit there is one, at x = 459 between the other two tabs; with "Seleccion" lit
    // there is none.
    const bool nextLit = i + 1 < std::size(kSections) && section == kSections[i + 1].section;
    if (lit) {
      scene
          .roundedRect(group_, x + pad, kSelectorY + pad, w - 2 * pad, kSelectorH - 2 * pad, (kSelectorH - 2 * pad) / 2)
          .fill(palette::kPrimary);
    } else if (i + 1 < std::size(kSections) && !nextLit) {
      scene.rect(group_, x + w - 1, kSelectorY + 16, 2, kSelectorH - 32).fill(palette::kLine);
    }
    rt::Obj t = centredText(
        scene, group_,
        rt::TextDesc{kSections[i].label, rt::kAppFont, 28, 0, 0, lit ? palette::kOnPrimary : palette::kPrimaryDark},
        x + w / 2);
    // The height is known only once the text exists, so the label is created at y = 0 and then
    // moved to the middle of the bar.
    t.pos(t.x(), kSelectorY + (kSelectorH - t.height()) / 2);
    // The unfilled rectangle makes the whole third of the bar react, not just the letters.
    // Touching the tab already lit rebuilds too, which replaces the add form with empty fields.
    scene.rect(group_, x, kSelectorY, w, kSelectorH)
        .noFill()
        .onTouch([this, parte = kSections[i].section](const rt::TouchEvent& e) {
          if (ctx_.state.acceptTouch(e, kSelectorDelayMs)) {
            ctx_.state.selectHomeSection(parte);
            rebuild();
          }
          return true;
        });
  }
}

// `bottom` is a canvas position, not a height: the add form's 720 gives a card 516 high. The card
// is returned because the choose section learns its real height only after its texts are laid out,
// and resizes it then.
rt::Obj HomesScreen::drawCard(float bottom, const std::string& header) {
  rt::Scene& scene = ctx_.rt.scene;
  rt::Obj card = scene.roundedRect(section_, kCardX, kCardY, kCardW, bottom - kCardY, 24);
  card.fill(palette::kPanel).stroke(palette::kPanelBorder, 2);
  centredText(scene, section_, rt::TextDesc{header, rt::kAppFont, 32, 0, kHeaderY, palette::kPrimaryDark}, 360);
  return card;
}

void HomesScreen::drawAdd() {
  rt::Scene& scene = ctx_.rt.scene;
  drawCard(kAddEnd, " Añadir Nueva Vivienda ");

  const char* labels[3] = {" Vivienda: ", " Nomb. Usuario: ", " Contraseña: "};
  // The order here must match `labels`, `kLabelY` and `kFieldY`, since one index drives all four.
  // Index 2 is the password and the only secure field.
  rt::TextField* formFields[3] = {&homeField_, &userField_, &passwordField_};
  for (int i = 0; i < 3; ++i) {
    scene.text(section_, rt::TextDesc{labels[i], rt::kAppFont, 26, kFieldX - 6, kLabelY[i], palette::kTextMuted});
    rt::FieldDesc field;
    field.x = kFieldX;
    field.y = kFieldY[i];
    field.w = kFieldW;
    field.h = kFieldH;
    field.kind = i == 2 ? rt::FieldKind::Secure : rt::FieldKind::Plain;
    *formFields[i] = ctx_.rt.fields.create(field);
  }
  // A fresh form gets a serial of its own, which `submit()` captures and the reply is compared
  // with.
  ++form_;

  const float x = 360 - kSendW / 2;
  rt::Obj sendButton = scene.image(section_, "images/boton_vacio.png", x, kSendY, kSendW, kSendH);
  rt::Obj t = scene.text(section_, rt::TextDesc{"Enviar", rt::kAppFont, 30, 0, 0, palette::kOnPrimary});
  // The artwork's face is its top 54 points; the label sits in its middle.
  t.pos(360 - t.width() / 2, kSendY + (54 - t.height()) / 2);
  sendButton.onTouch([this](const rt::TouchEvent& e) {
    if (ctx_.state.acceptTouch(e, kSendDelayMs)) submit();
    return true;
  });
}

// User and password are copied before the request goes out and travel with the callback, so that
// the reply can be compared with what was really sent. The home's name is not captured:
// `guardarusuario()` reads it from its field when the reply arrives, so a name edited in the
// meantime is the one stored.
void HomesScreen::submit() {
  const std::string user = userField_.text();
  const std::string password = passwordField_.text();
  ctx_.rt.fields.dismissKeyboard();
  const uint64_t formSerial = form_;
  accountCheck_.send(
      homes::accountCheckRequest(ctx_.settings.serviceUrl, user, password),
      [this, formSerial, user, password](const rt::HttpResult& r) { onAccountChecked(r, formSerial, user, password); });
}

// The tests run from cheapest to final: a reply without meaning, a form that is gone, changed
// texts, a rejected account. Only a reply that passes them all reaches the store. The field is
// tested before its text is read, because the form may have been removed while the check was open.
void HomesScreen::onAccountChecked(const rt::HttpResult& result, uint64_t formSerial, const std::string& user,
                                   const std::string& password) {
  const homes::AccountCheck c = homes::readAccountCheck(result);
  if (c == homes::AccountCheck::Ignored) return;
  // The reply is about the form it was sent from, as it was then.
  if (formSerial != form_ || !userField_) {
    ctx_.log.info_con("Comprobacion de cuenta: el formulario ya no esta, no se guarda nada", 3);
    return;
  }
  if (userField_.text() != user || passwordField_.text() != password) {
    ctx_.log.info_con("Comprobacion de cuenta: los datos han cambiado desde el envio, no se guarda nada", 3);
    return;
  }
  if (c == homes::AccountCheck::Rejected) {
    ctx_.notices.aviso(homes::invalidPassword());
    return;
  }
  guardarusuario();
}

bool HomesScreen::guardarusuario() {
  if (!userField_) return false;
  // The texts are copied out now because `rebuild()` below removes the fields they come from.
  const std::string vivienda = homeField_.text();
  const std::string user = userField_.text();
  const std::string password = passwordField_.text();
  Store& store = ctx_.store;
  // A user name already stored would be refused by the table's key: its row stays
  // as it is, and the user is told that the home is on the phone already.
  store.usuariosendb();
  if (isSaved(ctx_.datos, user)) {
    ctx_.log.info_con("La vivienda ya estaba guardada: usuario " + user, 3);
    ctx_.state.selectHomeSection(HomeSection::seleccion);
    rebuild();
    ctx_.notices.aviso(homes::homeAlreadySaved());
    return false;
  }
  const rt::Result<> saved = store.insertHome(user, password, "0", vivienda);
  // Success is judged by reading the table again and finding the user name there, not by the
  // result of the insert. That result only supplies the reason for the log; "no aparece" is logged
  // when the insert reported success but the row is not found.
  store.usuariosendb();
  store.listadousuarios();
  if (!isSaved(ctx_.datos, user)) {
    ctx_.log.info_con("La vivienda no se ha podido guardar: " + (saved ? std::string("no aparece") : saved.reason()),
                      3);
    // There is no rebuild on this path, so the form stays with its texts and can be sent again.
    ctx_.notices.aviso(homes::homeNotSaved());
    return false;
  }
  ctx_.state.selectHomeSection(HomeSection::seleccion);
  rebuild();
  ctx_.notices.aviso(homes::homeSaved());
  return true;
}

// Lays the section out from top to bottom, each y taken from the measured height of the text above
// it. The card and the panel must lie behind the texts, so they are created first with provisional
// heights and sized at the end.
bool HomesScreen::drawSelection() {
  // Whether a home is then chosen or not, the next routing opens the thermostat.
  const DeviceType& thermostat = deviceType(DeviceKind::Thermostat);
  ctx_.rt.prefs.set("app", "ult_ventana", std::string(thermostat.ventana));
  ctx_.state.selectDeviceType(thermostat);
  const Datos& d = ctx_.datos;
  // Without a current home nothing of this section is drawn, rows included, and the caller shows
  // the notice instead.
  if (!d.vivienda) return false;

  rt::Scene& scene = ctx_.rt.scene;
  rt::Obj card = drawCard(kCardY + 76, " Seleccion de Viviendas ");
  // With a name but no user there is no panel to show: the card keeps its 76 points and the rows
  // start at 204 + 76 + 16 = 296.
  if (!d.user) {
    drawRowsFrom(kCardY + 76 + 16);
    return true;
  }

  // The panel is 620 wide with a margin of 16 on both sides, which leaves 588 for text.
  const float maxW = kCurrentW - 2 * (kTextX - kCurrentX);
  rt::Obj panel = scene.roundedRect(section_, kCurrentX, kCurrentY, kCurrentW, 100, 16);
  panel.fill(palette::kPrimarySoft);
  // Long names are shrunk, then cut, to stay inside the panel.
  rt::Obj current = textThatFits(scene, section_,
                                 rt::TextDesc{" La Vivienda Actual es: " + *d.vivienda, rt::kAppFont, 28, kTextX,
                                              kCurrentY + 12, palette::kPrimaryDark},
                                 maxW);
  const float ruleY = current.y() + current.height() + 10;
  rt::Obj userText = textThatFits(
      scene, section_, rt::TextDesc{" Usuario: " + *d.user, rt::kAppFont, 26, kTextX, ruleY, palette::kText}, maxW);
  float panelEnd = 0;
  if (!d.pass) {
    panelEnd = drawPasswordPrompt(userText.y() + userText.height() + 6, maxW) + 12;
  } else {
    // On the user's line when both fit, else under it.
    rt::TextDesc passwordDesc{std::string("      Contraseña: ") + homes::kHiddenPassword,
                              rt::kAppFont,
                              26,
                              kTextX + userText.width(),
                              ruleY,
                              palette::kText};
    // The password text is measured before it is created, to choose its place. With 588 available,
    // a user text 300 wide and a password text 280 wide share the line (580); at 300 and 300 the
    // password goes below.
    if (userText.width() + scene.metrics().measure(passwordDesc.font, passwordDesc.size, passwordDesc.text).width >
        maxW) {
      passwordDesc.x = kTextX;
      passwordDesc.y = ruleY + userText.height() + 6;
    }
    rt::Obj hiddenText = scene.text(section_, passwordDesc);
    panelEnd = hiddenText.y() + hiddenText.height() + 12;
  }
  // The panel ends at `panelEnd` and the card 16 points lower. The band starts another 16 below
  // the card, which is why 16 is added twice there.
  panel.size(kCurrentW, panelEnd - kCurrentY);
  card.size(kCardW, panelEnd + 16 - kCardY);

  const float bandY = panelEnd + 16 + 16;
  scene.roundedRect(section_, kCardX, bandY, kCardW, kBandH, 14).fill(palette::kPrimaryDark);
  rt::Obj headerText = centredText(
      scene, section_, rt::TextDesc{"Viviendas disponibles", rt::kAppFont, 28, 0, 0, palette::kOnPrimary}, 360);
  headerText.pos(headerText.x(), bandY + (kBandH - headerText.height()) / 2);
  drawRowsFrom(bandY + kBandH + 10);
  return true;
}

// Draws the stored homes from `top` down to 1150 at most. The row's measures are worked out once
// here and captured by both callbacks, so the "Borrar" that is drawn and the area that reacts to
// it stay the same rectangle.
void HomesScreen::drawRowsFrom(float top) {
  const Datos& d = ctx_.datos;
  const size_t n = d.usuarios.size();
  if (n == 0) return;
  rt::Scene& scene = ctx_.rt.scene;
  const float buttonH = kRowHeight - 32;
  const float textSize = 26;
  const float buttonX = kCardW - 16 - kDeleteW;  // inside the row
  const float textX = 20;
  ScrollingListDesc listDesc{
      .x = kCardX, .top = top, .w = kCardW, .bottom = kListEnd, .rowHeight = kRowHeight, .rows = n};
  // Captures are by value because the callback moves into `list_` and can run after this function
  // has returned. `datos` is read again through `ctx_` for the same reason.
  listDesc.drawRow = [this, n, buttonH, textSize, buttonX, textX](rt::Obj row, size_t i) {
    rt::Scene& scene = ctx_.rt.scene;
    const Datos& d = ctx_.datos;
    // Names and users are paired by index. The list of names may be absent or shorter than the
    // users, and such a row gets an empty name.
    const std::string vivienda = d.viviendas && i < d.viviendas->size() ? (*d.viviendas)[i] : std::string();
    // Shrunk, then cut, so that it ends short of "Borrar".
    rt::Obj t = textThatFits(
        scene, row,
        rt::TextDesc{homes::rowText(vivienda, d.usuarios[i]), rt::kAppFont, textSize, textX, 0, palette::kText},
        buttonX - 16 - textX, kRowTextMin);
    t.pos(textX, (kRowHeight - t.height()) / 2);
    // The last row has no line under it, since the panel's border closes the list there.
    if (i + 1 < n) scene.rect(row, 16, kRowHeight - 1, kCardW - 32, 1).fill(palette::kLine);
    // This button has no touch handler of its own: the list reports touches per row, and `onRow`
    // decides from the position whether "Borrar" was meant.
    homes::button(scene, row,
                  homes::ButtonDesc{.x = buttonX,
                                    .y = (kRowHeight - buttonH) / 2,
                                    .w = kDeleteW,
                                    .h = buttonH,
                                    .radius = 12,
                                    .label = "Borrar",
                                    .labelSize = textSize,
                                    .fill = palette::kWarn,
                                    .labelColor = palette::kOnPrimary});
  };
  listDesc.onRow = [this, buttonH, buttonX](size_t i, const rt::TouchEvent& e, float x, float y) {
    if (i >= ctx_.datos.usuarios.size()) return;
    // The name is copied because choosing a home empties `usuarios`, and a reference into it would
    // dangle while the handler still runs.
    const std::string user = ctx_.datos.usuarios[i];
    const float buttonY = (kRowHeight - buttonH) / 2;
    // Positions are relative to the row. With the present measures "Borrar" covers x from 514 up
    // to 644 and y from 16 up to 68, upper ends excluded; anywhere else on the row chooses the
    // home.
    if (x >= buttonX && x < buttonX + kDeleteW && y >= buttonY && y < buttonY + buttonH)
      borrarusuariodb(e, user);
    else
      eleccionuser(e, user);
  };
  // The background is as high as the rows, but stops at the end of the list area. From `top` = 296
  // there are 854 points: ten rows take 840 and fit, eleven would take 924 and are held to 854. It
  // is drawn before the list so that the rows lie on it.
  scene.roundedRect(section_, kCardX, top, kCardW, std::min(kListEnd - top, kRowHeight * float(n)), 18)
      .fill(palette::kPanel)
      .stroke(palette::kPanelBorder, 2);
  list_.draw(section_, std::move(listDesc));
}

// The choice is stored before the start sequence runs, because that sequence loads the current
// home. The screen is taken down in between.
bool HomesScreen::eleccionuser(const rt::TouchEvent& e, const std::string& user) {
  if (!ctx_.state.acceptTouch(e, kChooseDelayMs, TouchPhase::Any)) return true;
  ctx_.store.chooseHome(user);
  borrarescenaprincipal();
  ctx_.nav.runStart();
  return true;
}

bool HomesScreen::borrarusuariodb(const rt::TouchEvent& e, const std::string& user) {
  if (!ctx_.state.acceptTouch(e, kDeleteDelayMs, TouchPhase::Any)) return true;
  // Nothing is deleted yet. The serial ties the wait to this very question, and the user name is
  // captured by value because the row may be gone by the time of the answer. Any answer but "SI"
  // leaves the home alone.
  question_ = ctx_.notices.aviso(homes::askDeleteHome());
  // Replaces (and so cancels) the wait of an earlier question.
  esperando_respuesta_ = ctx_.notices.waitForAnswer(question_, [this, user](const std::string& answer) {
    if (answer == "SI") deleteRow(user);
  });
  return true;
}

// Field and button share one line of `maxW`: of 588 points the button takes 215 and the gap 12,
// which leaves 361 for the field. The returned value is the lower edge of the field, from which
// the caller sizes panel and card.
float HomesScreen::drawPasswordPrompt(float top, float maxW) {
  rt::Scene& scene = ctx_.rt.scene;
  rt::Obj label =
      scene.text(section_, rt::TextDesc{" Contraseña: ", rt::kAppFont, 26, kTextX, top, palette::kTextMuted});
  rt::FieldDesc field;
  field.x = kTextX;
  field.y = label.y() + label.height() + 6;
  field.w = maxW - kSendW - 12;
  field.h = kFieldH;
  field.kind = rt::FieldKind::Secure;
  missingPasswordField_ = ctx_.rt.fields.create(field);
  // The prompt uses the same serial as the add form. The two are never on screen together, and a
  // reply meant for one cannot match the other.
  ++form_;

  const float x = kTextX + field.w + 12, y = field.y + (kFieldH - kSendH) / 2;
  rt::Obj sendButton = scene.image(section_, "images/boton_vacio.png", x, y, kSendW, kSendH);
  rt::Obj t = scene.text(section_, rt::TextDesc{"Enviar", rt::kAppFont, 30, 0, 0, palette::kOnPrimary});
  t.pos(x + (kSendW - t.width()) / 2, y + (54 - t.height()) / 2);
  sendButton.onTouch([this](const rt::TouchEvent& e) {
    if (ctx_.state.acceptTouch(e, kSendDelayMs)) submitPassword();
    return true;
  });
  return field.y + kFieldH;
}

// Sends the check for the current home's user with the password just typed. Both are copied, since
// `datos` and the field can change before the reply comes.
void HomesScreen::submitPassword() {
  const Datos& d = ctx_.datos;
  if (!d.user || !missingPasswordField_) return;
  const std::string user = *d.user;
  const std::string password = missingPasswordField_.text();
  ctx_.rt.fields.dismissKeyboard();
  // An empty password is never sent: the service would take it for the account's.
  if (password.empty()) {
    ctx_.notices.aviso(homes::passwordEmpty());
    return;
  }
  // The same kind of write as "Añadir": one check open at a time, told as waiting.
  const uint64_t formSerial = form_;
  accountCheck_.send(homes::accountCheckRequest(ctx_.settings.serviceUrl, user, password),
                     [this, formSerial, user, password](const rt::HttpResult& r) {
                       onPasswordChecked(r, formSerial, user, password);
                     });
}

// Like `onAccountChecked()`, but the user comes from `datos` and not from a field, so the current
// home must still be the same one. If there is no current user any more, the comparison fails and
// the reply is dropped.
void HomesScreen::onPasswordChecked(const rt::HttpResult& result, uint64_t formSerial, const std::string& user,
                                    const std::string& password) {
  const homes::AccountCheck c = homes::readAccountCheck(result);
  if (c == homes::AccountCheck::Ignored) return;
  // The reply is about the prompt it was sent from, as it was then.
  if (formSerial != form_ || !missingPasswordField_ || missingPasswordField_.text() != password ||
      ctx_.datos.user != user) {
    ctx_.log.info_con("Comprobacion de cuenta: la contraseña pedida ya no esta en pantalla, no se guarda nada", 3);
    return;
  }
  if (c == homes::AccountCheck::Rejected) {
    ctx_.notices.aviso(homes::invalidPassword());
    return;
  }
  // Only the password of the existing row is written. If that fails, the prompt stays on screen
  // and can be sent again.
  if (auto stored = ctx_.store.storePassword(user, password); !stored) {
    ctx_.log.info_con("La contraseña no se ha podido guardar: " + stored.reason(), 3);
    ctx_.notices.aviso(homes::homeNotSaved());
    return;
  }
  // The start sequence loads the home, now with its password, and opens its device screen.
  borrarescenaprincipal();
  ctx_.nav.runStart();
  // Comes last because taking the screen down and starting again would otherwise happen after the
  // notice was raised.
  ctx_.notices.aviso(homes::passwordSaved());
}

// Runs once the question has been answered with "SI". Whether the home was the current one is
// noted first, before the deletion and the state changes that follow can alter `datos`.
void HomesScreen::deleteRow(const std::string& user) {
  const bool wasCurrent = ctx_.datos.user == user;
  Store& store = ctx_.store;
  const bool wasRemoved = bool(store.deleteHome(user));
  store.usuariosendb();
  // If the store refuses, the rows are drawn again as the table has them, and the notice of
  // deletion is left out.
  if (!wasRemoved) {
    rebuild();
    return;
  }
  if (wasCurrent) ctx_.state.leaveHome();
  if (ctx_.datos.usuarios.empty()) {
    // No home left: nothing of the deleted account stays, and the app goes where
    // it goes at start-up without a home.
    ctx_.state.leaveHome();
    borrarescenaprincipal();
    ctx_.nav.open(ventana::addzelvo);
  } else {
    // The build reads the current home again from the rows left.
    rebuild();
  }
  ctx_.notices.aviso(homes::dataDeleted());
}

// Unlike the other buttons of this screen, this one reacts only when the finger is lifted; the
// earlier phases are taken and ignored. The touch is then recorded with `markTouch` instead of
// being put to `acceptTouch`.
void HomesScreen::drawDelete() {
  rt::Scene& scene = ctx_.rt.scene;
  drawCard(kDeleteEnd, " Eliminar Todos los Datos");
  homes::button(scene, section_,
                homes::ButtonDesc{.x = 360 - kDeleteAllW / 2,
                                  .y = kDeleteAllY,
                                  .w = kDeleteAllW,
                                  .h = kDeleteAllH,
                                  .radius = 16,
                                  .label = "Eliminar",
                                  .labelSize = 30,
                                  .fill = palette::kWarn,
                                  .labelColor = palette::kOnPrimary})
      .onTouch([this](const rt::TouchEvent& e) {
        if (e.phase != rt::Phase::Ended) return true;
        ctx_.state.markTouch(e);
        question_ = ctx_.notices.aviso(homes::askDeleteHomes());
        esperando_respuesta_ = ctx_.notices.waitForAnswer(question_, [this](const std::string& answer) {
          if (answer == "SI") deleteAll();
        });
        return true;
      });
}

// Drops the tables, clears the account in memory, then sets the tables up and reads them again.
// Success is judged by that last reading: the app moves on only if no user name is left.
void HomesScreen::deleteAll() {
  Store& store = ctx_.store;
  store.eliminartablas();
  ctx_.state.clearAccount();
  store.Iniciotabladatos();
  store.SQLtoVariables();
  store.usuariosendb();
  if (!ctx_.datos.usuarios.empty()) {
    // The table could not be dropped: the homes are still there, and so is the account.
    ctx_.log.info_con("Las viviendas no se han podido borrar", 3);
    rebuild();
    return;
  }
  // The notice follows the navigation, so that it is raised over the screen that stays.
  borrarescenaprincipal();
  ctx_.nav.open(ventana::addzelvo);
  ctx_.notices.aviso(homes::homesDeleted());
}

}  // namespace zelvo
