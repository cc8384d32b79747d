/*
 * Runs the programming screen: the week with its action bar, the view of one day, and the two
 * editors opened over them. estado_actual_ names the view: "normal" for the week, "bloquedia" for
 * a day, "perfil" for the profile editor; leaving an editor rebuilds the screen back to "normal".
 * Timers wait for the device data, ask for the programme until an answer comes and redraw the
 * week. Drawing reads the shared state, while changes go out through ctx_.programmes. The timers
 * draw into group_, so tear-down cancels them before removing it.
 */
#include "screens/programming/ProgrammingScreen.h"

#include <algorithm>

#include "core/DeviceTable.h"
#include "core/Format.h"
#include "core/Navigation.h"
#include "core/Notices.h"
#include "core/Palette.h"
#include "core/SharedState.h"
#include "core/Ventana.h"
#include "screens/programming/ProgrammeLayout.h"
#include "service/Cloud.h"
#include "service/ProgrammeDay.h"
#include "service/Programmes.h"
#include "shell/BottomBar.h"
#include "shell/Context.h"
#include "shell/Widgets.h"

namespace zelvo {

using namespace programmeLayout;

namespace {

// These times work together: at best the data is found at 200 ms and the programme asked for 100
// ms later, which leaves about 400 ms for the answer before the first drawing at 700 ms.
constexpr int64_t kDataCheckMs = 200, kFirstDrawMs = 700, kRefreshMs = 4000;
constexpr int64_t kFetchStartMs = 100, kFetchRetryMs = 3500, kAnswerCheckMs = 1000;
constexpr int64_t kDayTapDelayMs = 200;

// Indexed by day - 1, as days count from 1 for Monday.
constexpr const char* kDayNames[] = {"Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado", "Domingo"};
// A day the last programme reply did not carry whole.
constexpr const char* kDayNotReceived = "Dia no recibido";

constexpr float kTitleY = 30, kModeY = 84, kNoDataY = 130, kPromptY = 252;
constexpr rt::Color kLabelInk = palette::kPrimaryDark;  // reads on every swatch

std::string swatch(int profile) { return "images/fondorango" + std::to_string(profile) + ".png"; }

}  // namespace

ProgrammingScreen::ProgrammingScreen(Context& ctx) : ctx_(ctx), periodEditor_(ctx), profileEditor_(ctx) {}

// Starts from a full tear-down, so calling it again does not leave a second set of timers or
// drawings. The week itself is not drawn here but by refresh(), when the first timer fires.
void ProgrammingScreen::escenaprincipal() {
  borrarescenaprincipal();
  const Datos& d = ctx_.datos;
  rt::Scene& scene = ctx_.rt.scene;
  ctx_.nav.setCurrent(ventana::zelvo);
  estado_actual_ = "normal";
  // A type that is unknown or has no unit leaves unidad_ as it was.
  if (const DeviceType* t = deviceTypeOf(d.tipo_de_dispostivo); t && !t->programmeUnit.empty())
    unidad_ = std::string(t->programmeUnit);

  group_ = scene.group(scene.root());
  scene.image(group_, "images/color_fondo.png", 0, 0, 720, 1280);
  ctx_.bar.escenaprincipal();
  // The day that fetchProgramme() asks for until the user picks another.
  ndia_ = 1;

  if (d.idzelvo && d.zona) {
    firstDraw_ = ctx_.rt.timers.after(kFirstDrawMs, [this] { refresh(); });
    refreshTimer_ = ctx_.rt.timers.every(kRefreshMs, [this] { refresh(); });
    checkTimer_ = ctx_.rt.timers.every(kDataCheckMs, [this] { checkData(); });
    return;
  }
  scene.image(group_, "images/color_fondo.png", 0, 0, 720, 1280);
  ctx_.notices.aviso(infoNotice("No hay Zelvo Asociado",
                                {" No encontramos ningun dispositivo ", " Zelvo en esta vivienda", " ", " ", " "}));
  ctx_.bar.escenaprincipal();
}

// Timers go first, since their callbacks draw into the group removed at the end. clearTimer_
// belongs to the question asked by confirmClear(), so leaving the screen also drops a pending
// answer.
void ProgrammingScreen::borrarescenaprincipal() {
  checkTimer_.cancel();
  firstDraw_.cancel();
  refreshTimer_.cancel();
  retry_.cancel();
  clearTimer_.cancel();
  periodEditor_.close();
  profileEditor_.close();
  group_.remove();
}

void ProgrammingScreen::rebuild() {
  borrarescenaprincipal();
  escenaprincipal();
}

bool ProgrammingScreen::fixedProgramme(const Datos& d) {
  const DeviceType* t = deviceTypeOf(d.tipo_de_dispostivo);
  return t && t->programmeMode;
}

bool ProgrammingScreen::dataReady() const {
  const Datos& d = ctx_.datos;
  // The current screen is part of the test, so a late check does nothing after the user has moved
  // on.
  if (ctx_.g.ventana != ventana::zelvo || !d.user || !d.tempsel || !d.idzelvo) return false;
  // A type with a fixed programme mode (a blinds controller) carries neither value in
  // its status; its programme is the default one.
  if (fixedProgramme(d)) return true;
  return d.histe && d.calref;
}

// Polled every 200 ms until the data is there. Then it stops its own timer, so the request is
// scheduled and the title drawn once per build.
void ProgrammingScreen::checkData() {
  if (!dataReady()) return;
  // retry_ holds the single delayed start first and then the repeating timer. One handle is enough
  // for tear-down or an answer to stop whichever is current.
  retry_ = ctx_.rt.timers.after(kFetchStartMs, [this] {
    fetchProgramme();
    retry_ = ctx_.rt.timers.every(kFetchRetryMs, [this] { fetchProgramme(); });
  });
  checkTimer_.cancel();
  drawTitle();
}

// The repeating request ends when the callback runs. The week drawing calls this too, so its
// answer also stops a retry still going.
void ProgrammingScreen::fetchProgramme() {
  ctx_.programmes.obtener_programacion_y_rangos_temp(ndia_, [this] { retry_.cancel(); });
}

void ProgrammingScreen::drawTitle() {
  const Datos& d = ctx_.datos;
  rt::Scene& scene = ctx_.rt.scene;
  title_.remove();
  title_ = scene.group(group_);
  rt::Obj title = fitText(
      scene, title_,
      rt::TextDesc{"Programacion de " + d.zona.value_or(""), rt::kAppFont, 40, 0, kTitleY, palette::kPrimaryDark}, 540,
      24);
  title.pos(360 - title.width() / 2, kTitleY);
  // Types with a fixed programme mode have no heating or cooling line. For the others dataReady()
  // has already required calref, and a value other than "C" reads as cooling.
  if (!fixedProgramme(d))
    centredText(scene, title_,
                rt::TextDesc{std::string("Modo ") + (d.calref == "C" ? "Calefaccion" : "Refrigeracion"),
                             rt::kSystemFont, 24, 0, kModeY, palette::kTextMuted},
                360);
}

void ProgrammingScreen::refresh() {
  // The refresh timer keeps running while the profile editor is open; without this test the week
  // would be drawn over it every four seconds.
  if (ctx_.g.ventana != ventana::zelvo || estado_actual_ == "perfil") return;
  if (ctx_.datos.programacion_recibida_desde_db == 1) {
    presentar_graficas_7dias(0);
    return;
  }
  rt::Scene& scene = ctx_.rt.scene;
  // The message is replaced at each refresh rather than added, or copies would pile up while no
  // programme arrives.
  noData_.remove();
  noData_ = centredText(
      scene, group_,
      rt::TextDesc{"  Datos no encontrados....  ", rt::kSystemFont, 28, 0, kNoDataY, palette::kTextMuted}, 360);
}

// The parameter is not used. Outside the "normal" state nothing happens, which keeps a late
// refresh from covering an open day. In it the whole week is rebuilt, so new data and the copy
// marking appear together.
void ProgrammingScreen::presentar_graficas_7dias(int) {
  if (estado_actual_ != "normal") return;
  rt::Scene& scene = ctx_.rt.scene;
  noData_.remove();
  week_.remove();
  week_ = scene.group(group_);
  centredText(scene, week_,
              rt::TextDesc{"Seleccione el dia a Modificar ", rt::kSystemBoldFont, 24, 0, kPromptY, palette::kText},
              360);
  for (int day = 1; day <= 7; ++day) drawDeviceRow(day);
  // Each drawing shows what the previous fetch brought.
  fetchProgramme();
  drawActionBar();
}

// Draws the row of one day of the week, despite the name: its title, its scale, the coloured runs
// and, last, one invisible touch area over them all.
void ProgrammingScreen::drawDeviceRow(int day) {
  rt::Scene& scene = ctx_.rt.scene;
  const float top = dayRowY(day);
  const bool fromDay = copying_ && copySource_ == day;
  // The frame runs from 38 above the scale to 4 below it, 38 + 73 + 4 = 115 in height. Rows are
  // 122 apart, so it stays clear of the next one.
  if (fromDay)
    scene.roundedRect(week_, 22, top - 38, 676, 38 + kRowScaleH + 4, 12)
        .fill(palette::kPrimarySoft)
        .stroke(palette::kPrimary, 2);
  scene.text(week_, rt::TextDesc{kDayNames[day - 1], rt::kSystemBoldFont, 22, 34, top - 31,
                                 fromDay ? palette::kPrimary : palette::kPrimaryDark});
  if (fromDay)
    rightAlignedText(scene, week_, rt::TextDesc{"Dia origen", rt::kSystemFont, 20, 0, top - 29, palette::kPrimary},
                     686);
  scene.image(week_, "images/escalatemperatura_para_semana.png", kRowScaleX, top, kRowScaleW, kRowScaleH);

  const Text& dia = ctx_.g.prog_dia[size_t(day - 1)];
  if (!dia) {
    rt::Obj missing =
        scene.text(week_, rt::TextDesc{kDayNotReceived, rt::kSystemBoldFont, 20, 0, 0, palette::kTextMuted});
    missing.pos(360 - missing.width() / 2, top + (kRunH - missing.height()) / 2);
  } else {
    for (const Segment& r : segmentsOfDay(*dia)) {
      // A stretch without a profile is left blank, showing the scale behind it.
      if (!r.profile) continue;
      // Characters 33 to 40, 08:00 to 10:00, start at 28 + 33 × 646 / 96 ≈ 250 and are 8 × 646 /
      // 96 ≈ 53.8 wide. That is just under the limit of 54, so the run gets its colour but no
      // label.
      const float x = weekSpanX(r.first), w = weekSpanWidth(r.first, r.last);
      scene.image(week_, swatch(*r.profile), x, top, w, kRunH);
      const auto value = ctx_.g.perfil_temperatura.find(*r.profile);
      if (!showsWeekLabel(w) || value == ctx_.g.perfil_temperatura.end()) continue;
      rt::Obj label =
          scene.text(week_, rt::TextDesc{value->second + unidad_, rt::kSystemBoldFont, 18, 0, 0, kLabelInk});
      // A label wider than its run would run into the next one.
      if (label.width() > w - 4) {
        label.remove();
        continue;
      }
      label.pos(x + (w - label.width()) / 2, top + (kRunH - label.height()) / 2);
    }
  }
  scene.rect(week_, kRowScaleX, top - 34, kRowScaleW, 34 + kRowScaleH)
      .noFill()
      .onTouch([this, day](const rt::TouchEvent& e) { return onDayTouched(day, e); });
}

// One accepted touch does one of three things: opens the day, marks the source of a copy, or
// copies the source to this day. Only the first sets "bloquedia" through graficadia(), and so only
// it goes on to the period editor below.
bool ProgrammingScreen::onDayTouched(int day, const rt::TouchEvent& e) {
  if (ctx_.state.acceptTouch(e, kDayTapDelayMs)) {
    if (!copying_) {
      // The week, its buttons and its refresh timer all go before the day is drawn in their place;
      // rebuild() brings them back.
      actions_.remove();
      week_.remove();
      refreshTimer_.cancel();
      graficadia(day);
    } else if (!copySource_) {
      copySource_ = day;
      // Redrawn at once, so that the chosen row shows its frame without waiting for the next
      // refresh.
      presentar_graficas_7dias(0);
    } else {
      const int fromDay = *copySource_;
      ctx_.programmes.copiarprogramaciondias(fromDay, day);
      // The rebuild leaves copying_ and copySource_ alone and only schedules the week's drawing,
      // so clearing them after it is still in time for the first one.
      rebuild();
      copying_ = false;
      copySource_.reset();
      ctx_.notices.aviso(infoNotice("Datos Duplicados",
                                    {" Los datos de este dia ", " se han diplicado correctamente ", " ", " ", " "}));
    }
  }
  // The period editor's opener: the touch that has just opened the day view offers a new period.
  if (estado_actual_ == "bloquedia") openPeriodEditor(Period{});
  return true;
}

// Also called on its own when copying starts, since only the middle button changes then. The three
// touch areas of 220 share the 660 of the image.
void ProgrammingScreen::drawActionBar() {
  rt::Scene& scene = ctx_.rt.scene;
  actions_.remove();
  actions_ = scene.group(group_);
  const float y = kActionBarY;
  scene.image(actions_, "images/3botones.png", 30, y, 660, 58);
  if (copying_) scene.roundedRect(actions_, 252, y + 4, 216, 48, 12).fill(palette::kPrimarySoft);
  auto label = [&](const std::string& text, float cx, float ty, rt::Color colour) {
    centredText(scene, actions_, rt::TextDesc{text, rt::kSystemBoldFont, 19, 0, ty, colour}, cx);
  };
  const rt::Color dupColour = copying_ ? palette::kPrimary : kLabelInk;
  label("Borrar Prog.", 140, y + 5, kLabelInk);
  label("Completa", 140, y + 28, kLabelInk);
  label("Programacion", 360, y + 5, dupColour);
  label("Duplicar Dia", 360, y + 28, dupColour);
  label("Perfil Temp.", 580, y + 16, kLabelInk);

  scene.rect(actions_, 30, y, 220, 58).noFill().onTouch([this](const rt::TouchEvent& e) {
    if (ctx_.state.acceptTouch(e, kDayTapDelayMs)) {
      confirmClear();
    }
    return true;
  });
  scene.rect(actions_, 250, y, 220, 58).noFill().onTouch([this](const rt::TouchEvent& e) {
    if (ctx_.state.acceptTouch(e, kDayTapDelayMs)) {
      copying_ = true;
      ctx_.notices.aviso(
          infoNotice("Duplicar Programacion", {"Para duplicar la programacion ", "debe pulsar sobre el dia ",
                                               " origen y acontinuacion sobre ", " el dia destino.", " "}));
      drawActionBar();
    }
    return true;
  });
  scene.rect(actions_, 470, y, 220, 58).noFill().onTouch([this](const rt::TouchEvent&) {
    openProfileEditor();
    return true;
  });
}

void ProgrammingScreen::confirmClear() {
  // The returned handle is kept so that tear-down can cancel the question. Only the answer "SI"
  // clears the programme; with another answer the screen stays as it is.
  clearTimer_ = ctx_.notices.ask(
      questionNotice("Borrar Programacion",
                     {" ¿Quiere Borrar Todos  ", " los datos de la programacion ", " de esta zona? ", "", " "}),
      [this](const std::string& answer) {
        if (answer != "SI") return;
        ctx_.programmes.limpiarprogramacioncompleta();
        rebuild();
      },
      kAnswerCheckMs);
}

void ProgrammingScreen::graficadia(int d) {
  rt::Scene& scene = ctx_.rt.scene;
  dia_.remove();
  dia_ = scene.group(group_);
  // ndia_ is remembered here because both the request for data and the period sent later use it.
  ndia_ = d;
  estado_actual_ = "bloquedia";

  rt::Obj hint = fitText(
      scene, dia_,
      rt::TextDesc{"Introduzca o Ajuste el Horario de Funcionamiento", rt::kSystemFont, 24, 0, 140, palette::kText},
      660);
  hint.pos(360 - hint.width() / 2, 140);
  centredText(scene, dia_, rt::TextDesc{kDayNames[d - 1], rt::kSystemBoldFont, 28, 0, 222, palette::kPrimaryDark}, 360);
  scene.image(dia_, "images/escalatemperatura.png", kScaleX, kScaleY, kScaleW, kScaleH);

  const Text& dia = ctx_.g.prog_dia[size_t(d - 1)];
  // Without data there are no bars, and so no touch columns: the view ends with the message, and
  // nothing is drawn that could pass for an empty programme.
  if (!dia) {
    centredText(scene, dia_,
                rt::TextDesc{kDayNotReceived, rt::kSystemBoldFont, 28, 0, kScaleY + kScaleH / 2 - 36, palette::kText},
                360);
    centredText(
        scene, dia_,
        rt::TextDesc{"No se puede modificar", rt::kSystemFont, 24, 0, kScaleY + kScaleH / 2 + 4, palette::kTextMuted},
        360);
    return;
  }
  // An unknown value is kept apart from a real number here; the callers below count it as 0, so it
  // neither raises the day's scale nor hides the bar.
  const auto valueOf = [this](int profile) -> std::optional<double> {
    const auto it = ctx_.g.perfil_temperatura.find(profile);
    if (it == ctx_.g.perfil_temperatura.end()) return std::nullopt;
    return parseNumber(it->second);
  };
  const std::vector<Segment> runs = segmentsOfDay(*dia);
  double highest = 0;
  // The highest value has to be known before the first bar is drawn, hence a pass of its own over
  // the runs.
  for (const Segment& r : runs)
    if (r.profile) highest = std::max(highest, valueOf(*r.profile).value_or(0));

  for (const Segment& r : runs) {
    if (!r.profile) continue;
    const float x = barX(r.first), w = barWidth(r.first, r.last);
    // With a highest value of 25, a run at 20 is 211 × 20 / 25 = 168.8 high. A run whose value is
    // unknown would be 0 high and is raised to the minimum of 4.
    const float h = std::max(barHeight(valueOf(*r.profile).value_or(0), highest), kBarMinDrawnH);
    scene.image(dia_, swatch(*r.profile), x, kBaseY - h, w, h);
    const LabelSize kind = barLabel(w);
    const auto text = ctx_.g.perfil_temperatura.find(*r.profile);
    if (kind != LabelSize::None && text != ctx_.g.perfil_temperatura.end()) {
      rt::Obj label = scene.text(
          dia_, rt::TextDesc{text->second + unidad_, rt::kSystemBoldFont, labelTextSize(kind), 0, 0, kLabelInk});
      // The width depends on the text and the font, so the label is created first and removed if
      // its bar cannot hold it.
      if (label.width() > w - 4) {
        label.remove();
      } else {
        // Above the bar when it fits in the plot, else inside its top.
        const float above = kBaseY - h - label.height() - 2;
        // The highest bar reaches y 474 - 211 = 263, already above the plot's top at 264, so its
        // label goes inside, at 266.
        label.pos(x + (w - label.width()) / 2, above >= kScaleY ? above : kBaseY - h + 3);
      }
    }
    // The whole column answers, so a low bar is as easy to touch as a tall one.
    const Period period = periodOfSegment(r.first, r.last, *r.profile);
    // The period is captured by value, as the touch comes long after the loop. The state stays
    // "bloquedia" with the editor open, so touching another bar replaces the editor's contents.
    scene.rect(dia_, x, kScaleY, w, kBaseY - kScaleY).noFill().onTouch([this, period](const rt::TouchEvent&) {
      if (estado_actual_ == "bloquedia") openPeriodEditor(period);
      return true;
    });
  }
}

void ProgrammingScreen::openPeriodEditor(const Period& period) {
  periodEditor_.open(group_, ndia_.value_or(1), period, unidad_,
                     PeriodEditor::Actions{
                         .confirm =
                             [this](const Period& p) {
                               // The call takes both hours first and then both minutes, unlike the
                               // order of Period's fields. All are plain integers, so a swap would
                               // compile unnoticed.
                               ctx_.programmes.enviar_datos_programacion15_server(
                                   p.startHour, p.endHour, p.startMinute, p.endMinute, p.profile, ndia_.value_or(1));
                               rebuild();
                             },
                         .back =
                             [this] {
                               // Drops the edited period: nothing is sent, and the rebuild closes
                               // the editor and returns to the week.
                               estado_actual_ = "normal";
                               rebuild();
                             },
                     });
}

void ProgrammingScreen::openProfileEditor() {
  // Set before anything is drawn, so that refresh() leaves the screen alone while the editor is
  // open; its timer is not cancelled here as it is for a day.
  estado_actual_ = "perfil";
  actions_.remove();
  week_.remove();
  // The step rules follow the last screen stored in the preferences, and the device type only when
  // that screen does not settle the kind.
  const ProfileKind profileKind = profileKindOf(ctx_.rt.prefs.get("app", "ult_ventana"), ctx_.datos.tipo_de_dispostivo);
  profileEditor_.open(group_, profileKind, unidad_,
                      ProfileEditor::Actions{
                          .save =
                              [this](int id, double value) {
                                estado_actual_ = "normal";
                                // The new value is passed on before the rebuild, which closes the
                                // editor and starts the timers that load and draw the week again.
                                ctx_.programmes.cambiar_perfil_temperatura_programacion15(id, value);
                                rebuild();
                              },
                          .back = [this] { rebuild(); },
                      });
}

}  // namespace zelvo
