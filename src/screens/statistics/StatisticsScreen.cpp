/*
 * Runs the statistics screen from the choice of dates to the result. A quick range or a pair of
 * picked dates becomes two date texts, which requestRange sends while the selection gives way to a
 * waiting text. The answer is drawn as a summary chosen by the device type, and a web view with
 * the graph of the same range opens after it. A serial number ties these late steps together: each
 * request and each clearing of the screen raises it, and an answer or graph event carrying an
 * older one is dropped.
 */
#include "screens/statistics/StatisticsScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/DeviceTable.h"
#include "core/Format.h"
#include "core/Navigation.h"
#include "core/Notices.h"
#include "core/Palette.h"
#include "core/SharedState.h"
#include "core/Ventana.h"
#include "runtime/ControlEscapes.h"
#include "screens/statistics/StatisticsRanges.h"
#include "service/Cloud.h"
#include "service/GraphPage.h"
#include "service/Statistics.h"
#include "shell/BarLayout.h"
#include "shell/BottomBar.h"
#include "shell/Context.h"
#include "shell/Widgets.h"

namespace zelvo {

namespace {

// The date selection block, top to bottom.
constexpr float kStripY = 300, kStripH = 52;
constexpr float kDateButtonsY = 428, kDateButtonW = 215, kDateButtonH = 59;
// Both columns lie 152.5 from the canvas centre at 360, so the date buttons span 100 to 315 and
// 405 to 620.
constexpr float kStartColumn = 207.5f, kEndColumn = 512.5f;
constexpr float kDateTextY = 498;
constexpr float kSendY = 568;
// The picker's sixth row of days ends at its top + 520: at 560 it ends on 1160,
// the bar's highest top, so no day lies under the bar on any screen.
constexpr float kPickerX = 150, kPickerY = 560;

// The quick ranges: label, days back, centre of its segment on the strip.
struct QuickRange {
  const char* label;
  int days;
  float left, right;
};
// Each segment's right edge is the next one's left, so the touch areas made from them meet without
// a gap. The outer edges, 5 and 715, are those of the strip's picture.
constexpr QuickRange kQuickRanges[] = {{"Ult.Dia", 1, 5, 152},
                                       {"Ult.2 Dias", 2, 152, 292},
                                       {"Ult.7 Dias", 7, 292, 427},
                                       {"Ult.15 Dias", 15, 427, 573},
                                       {"Ult.30 Dias", 30, 573, 715}};

// The summary block.
constexpr float kSubtitleY = 146;
constexpr float kBlockTop = 172;
constexpr float kLeftColumn = 165, kRightColumn = 555;
// Widths of the summary's labels: a side column from 10 points clear of its
// picture (26 to 70, or 650 to 694), centred on the column; the middle one
// between the side columns' reach.
constexpr float kSideRoom = 2 * (kLeftColumn - 70 - 10), kMiddleRoom = 200;
// The bar is drawn 600 wide, which makes each percent 6 points; it ends at y 482, just above the
// first sentence.
constexpr float kBarX = 60, kBarY = 392, kBarH = 90;
constexpr float kSentence1Y = 488, kSentence2Y = 520;

rt::Obj drawRule(rt::Scene& scene, rt::Obj parent, float y) {
  return scene.rect(parent, 30, y, 660, 2).fill(palette::kLine);
}

// A heading framed by a line above and below it; returns the lower line's y.
float drawHeading(rt::Scene& scene, rt::Obj parent, const std::string& text, float top) {
  drawRule(scene, parent, top);
  centredText(scene, parent, rt::TextDesc{text, rt::kSystemBoldFont, 26, 0, top + 4, palette::kPrimaryDark}, 360);
  drawRule(scene, parent, top + 38);
  return top + 38;
}

// An image button with a centred white label; the image takes the touches.
rt::Obj imageButton(rt::Scene& scene, rt::Obj parent, float x, float y, const std::string& label) {
  rt::Obj face = scene.image(parent, "images/boton_vacio.png", x, y, kDateButtonW, kDateButtonH);
  rt::Obj t = scene.text(parent, rt::TextDesc{label, rt::kSystemBoldFont, 25, 0, 0, palette::kOnPrimary});
  t.pos(x + (kDateButtonW - t.width()) / 2, y + (kDateButtonH - t.height()) / 2);
  return face;
}

}  // namespace

// What differs between the three summaries that drawSummary draws. The callers fill it by
// position, so a field added or moved here means changing each of their lists as well.
struct StatisticsScreen::SummaryDesc {
  const char* heading;
  const char* maxLabel;
  const char* minLabel;
  const char* meanLabel;
  const char* unit;
  float valueSize, meanSize;
  float labelsTop;  // y of the three labels
  float lowerRule;  // y of the block's lower rule
};

StatisticsScreen::StatisticsScreen(Context& ctx) : ctx_(ctx), calendario_(ctx.rt.scene) {}

void StatisticsScreen::escenaprincipal() {
  ctx_.nav.setCurrent(ventana::estadisticas);
  rt::Scene& scene = ctx_.rt.scene;
  // Clears first, so that the screen can be drawn again while it is shown: group_ is overwritten
  // next, and the old group could no longer be removed.
  borrarescenaprincipal();
  group_ = scene.group(scene.root());
  backgroundWithTitle(scene, group_,
                      ctx_.datos.zona ? "Estadisticas de " + *ctx_.datos.zona : std::string("Estadisticas"));
  const rt::LocalTime today = ctx_.rt.wall.now();
  fechainiciotexto_ = fechafintexto_ = initialDateText(today);
  // The first texts have slashes and no leading zeros, as in "2024/3/5", and cannot be sent as
  // they are. These flags tell dayStamp to use today's digits instead, until a day is picked.
  startIsInitial_ = endIsInitial_ = true;
  fechaactiva_.clear();
  drawSelection();
  ctx_.bar.escenaprincipal();
}

void StatisticsScreen::borrarescenaprincipal() {
  // Drops whatever is still on its way: an answer or graph event for the cleared screen no longer
  // matches the serial and draws nothing.
  ++requestSerial_;
  // Removing group_ would take the picker's objects along, but not reset the state the picker
  // keeps about them.
  calendario_.dismiss();
  group_.remove();
  graphState_.clear();
}

void StatisticsScreen::drawSelection() {
  rt::Scene& scene = ctx_.rt.scene;
  selection_ = scene.group(group_);
  drawHeading(scene, selection_, " Seleccion de Fechas", 186);
  centredText(scene, selection_,
              rt::TextDesc{" Seleccion Rapida de un rango determinado", rt::kSystemFont, 24, 0, 252, palette::kText},
              360);
  scene.image(selection_, "images/botones_inferiores.png", 5, kStripY, 710, kStripH);
  // The strip is the bottom bar's artwork. One size for the five labels: the
  // largest, up to 23, at which each stays 8 points clear of its dividers and the
  // last one clear of the strip's rounded right end.
  float labelSize = 23;
  for (const QuickRange& q : kQuickRanges) {
    // The 16 leaves 8 points on each side: "Ult.Dia" has 152 - 5 - 16 = 131. Were it 140 wide at
    // size 23, the size would become 23 * 131 / 140 = 21.5, rounded down to 21 for all five
    // labels.
    const float room = std::min(q.right, kBarLabelsRight) - q.left - 16;
    const float width = scene.metrics().measure(rt::kAppFont, 23, q.label).width;
    if (width > room) labelSize = std::min(labelSize, std::floor(23 * room / width));
  }
  for (const QuickRange& q : kQuickRanges) {
    const float right = std::min(q.right, kBarLabelsRight);
    rt::Obj t = scene.text(selection_, rt::TextDesc{q.label, rt::kAppFont, labelSize, 0, 0, palette::kPrimaryDark});
    t.pos((q.left + right - t.width()) / 2, kStripY + (kStripH - t.height()) / 2);
    const int days = q.days;
    // An invisible rectangle takes the touch for the whole segment rather than for the label
    // alone. It reaches 8 points beyond the strip above and below, 68 in height.
    scene.rect(selection_, q.left, kStripY - 8, q.right - q.left, kStripH + 16)
        .fill(rt::Color{0, 0, 0, 0})
        .onTouch([this, days](const rt::TouchEvent& e) {
          quickRange(days, e);
          return true;
        });
  }
  centredText(scene, selection_,
              rt::TextDesc{" Seleccion de un rango determinado", rt::kSystemFont, 24, 0, 384, palette::kText}, 360);
  imageButton(scene, selection_, kStartColumn - kDateButtonW / 2, kDateButtonsY, " Fecha Inicio")
      .onTouch([this](const rt::TouchEvent& e) {
        if (ctx_.state.acceptTouch(e)) openCalendar("fechainicio");
        return true;
      });
  imageButton(scene, selection_, kEndColumn - kDateButtonW / 2, kDateButtonsY, " Fecha Fin ")
      .onTouch([this](const rt::TouchEvent& e) {
        if (ctx_.state.acceptTouch(e)) openCalendar("fechafin");
        return true;
      });
  const rt::TextDesc date{"", rt::kSystemBoldFont, 28, 0, kDateTextY, palette::kText};
  // Both texts are kept as members because onDayChosen rewrites and recentres them in place.
  startText_ =
      centredText(scene, selection_,
                  {.text = fechainiciotexto_, .font = date.font, .size = date.size, .y = date.y, .color = date.color},
                  kStartColumn);
  endText_ = centredText(
      scene, selection_,
      {.text = fechafintexto_, .font = date.font, .size = date.size, .y = date.y, .color = date.color}, kEndColumn);
  drawRule(scene, selection_, 552);
  imageButton(scene, selection_, 360 - kDateButtonW / 2, kSendY, "Enviar").onTouch([this](const rt::TouchEvent& e) {
    submit(e);
    return true;
  });
}

void StatisticsScreen::quickRange(int dias, const rt::TouchEvent& e) {
  if (!ctx_.state.acceptTouch(e)) return;
  // The qualified name is needed: inside the class, plain quickRange means this method. On 5 March
  // 2024 at 14:30, seven days give "202402271430" to "202403051430", and one day starts at
  // "20240304143000".
  const DateRange r = zelvo::quickRange(ctx_.rt.wall.now(), dias);
  requestRange(r.inicio, r.fin);
}

void StatisticsScreen::openCalendar(const std::string& activeDate) {
  // onDayChosen reads this to know which date the picked day belongs to, so it is set before the
  // picker can report anything.
  fechaactiva_ = activeDate;
  rt::Obj menu = calendario_.buildIn(group_, ctx_.rt.wall.now(), [this](const std::string& d) { onDayChosen(d); });
  menu.pos(kPickerX, kPickerY);
  calendario_.activaBotones();
  // These follow the order the picker needs: crearMatrizDias makes the cells that creaDiasDelMes
  // then numbers and places.
  calendario_.actualizaCabecera();
  calendario_.crearMatrizDias();
  calendario_.creaDiasDelMes();
}

// Takes only the digits the picker reports. Which date they set depends on the button that opened
// it, not on the picker's own "Ini" or "Fin" mode. With no active date the touch changes nothing
// here and the picker stays open.
void StatisticsScreen::onDayChosen(const std::string& eightDigits) {
  rt::Obj* texto = nullptr;
  if (fechaactiva_ == "fechainicio") {
    fechainiciotexto_ = eightDigits;
    startIsInitial_ = false;
    texto = &startText_;
  } else if (fechaactiva_ == "fechafin") {
    fechafintexto_ = eightDigits;
    endIsInitial_ = false;
    texto = &endText_;
  } else {
    return;
  }
  const float column = texto == &startText_ ? kStartColumn : kEndColumn;
  texto->text(eightDigits);
  // Centred again because the eight digits differ in width from the text they replace.
  texto->pos(column - texto->width() / 2, kDateTextY);
  // This runs inside the picker's own touch handler, which touches none of its objects once the
  // call returns.
  cerrar_calendario();
}

void StatisticsScreen::cerrar_calendario() { calendario_.dismiss(); }

void StatisticsScreen::submit(const rt::TouchEvent& e) {
  if (!ctx_.state.acceptTouch(e)) return;
  cerrar_calendario();
  // Read once for both ends, so that two dates left at their first value name the same day even
  // around midnight.
  const rt::LocalTime today = ctx_.rt.wall.now();
  requestRange(dayStamp(fechainiciotexto_, startIsInitial_, today), dayStamp(fechafintexto_, endIsInitial_, today));
}

void StatisticsScreen::requestRange(const std::string& inicio, const std::string& fin) {
  // Copied into the callback, so that the answer is drawn for the type it was asked for, even if
  // another device has been selected in the meantime.
  const std::string typeCode = ctx_.datos.tipo_de_dispostivo.value_or("");
  // If request 4 is still open when this makes 5, the answer to 4 finds a different number and is
  // ignored.
  const uint64_t requestSerial = ++requestSerial_;
  const bool sent =
      ctx_.statistics.fetch(typeCode, inicio, fin, [this, requestSerial, typeCode, inicio, fin](const auto& fields) {
        if (requestSerial == requestSerial_) onStatistics(typeCode, inicio, fin, fields);
      });
  // A quick range can be touched with the picker open, as the strip lies above it. After submit it
  // is already closed, and closing it twice does no harm.
  cerrar_calendario();
  // Goes whether or not the request was sent; only escenaprincipal draws the selection again. The
  // waiting text appears just for a request that went out.
  selection_.remove();
  if (sent) {
    waitingText_ =
        centredText(ctx_.rt.scene, group_,
                    rt::TextDesc{"Obteniendo estadisticas...", rt::kSystemFont, 26, 0, 300, palette::kTextMuted}, 360);
  }
}

void StatisticsScreen::onStatistics(const std::string& typeCode, const std::string& inicio, const std::string& fin,
                                    const std::optional<StatisticsFields>& fields) {
  // Comes before the check of the fields, so that the waiting text goes on failure too. Without
  // fields the notice is all that follows: no summary and no graph.
  waitingText_.remove();
  if (!fields) {
    ctx_.notices.aviso(infoNotice("Sin Estadisticas", {" No hemos podido obtener ", " las estadisticas ",
                                                       " de este dispositivo. ", " Intentelo de nuevo ", ""}));
    return;
  }
  const DeviceType* t = deviceTypeOf(typeCode);
  if (!t) return;  // not reached: nothing is fetched for a type outside the table
  switch (t->statisticsSummary) {
    case StatisticsSummary::Temperature:
      grafica_tempmaxmin(*fields);
      break;
    case StatisticsSummary::Travel:
      grafica_persi_recorrido(*fields);
      break;
    case StatisticsSummary::Consumption:
      grafica_consu(*fields);
      break;
  }
  // Uses the type and range the request was made with, so the graph covers the same period as the
  // summary above it.
  openGraph(typeCode, inicio, fin);
}

void StatisticsScreen::setSubtitle(const std::string& text) {
  // The subtitle hangs from group_, not from summary_, so replacing the summary does not take it
  // away and it has to be removed by itself.
  subtitle_.remove();
  subtitle_ = centredText(ctx_.rt.scene, group_,
                          rt::TextDesc{text, rt::kSystemFont, 21, 0, kSubtitleY, palette::kTextMuted}, 360);
}

void StatisticsScreen::grafica_tempmaxmin(const StatisticsFields& f) {
  drawSummary({" Temperatura", "Temp. Maxima", "Temp. Minima", "Temp. Media", "º", 58, 50, 224, 346}, f);
  // Has to follow drawSummary, which makes the summary_ group it draws into. Its heading starts at
  // 346, on the lower rule just drawn.
  drawOnOffSplit(f);
}

void StatisticsScreen::grafica_persi_recorrido(const StatisticsFields& f) {
  drawSummary({" Apertura", "Aper. Maxima", "Aper. Minima", "Aper. Media", "%", 52, 44, 212, 310}, f);
}

void StatisticsScreen::grafica_consu(const StatisticsFields& f) {
  drawSummary({" Consumo", "Consumo Maximo", "Consumo Minima", "Consumo. Media", "W", 52, 44, 212, 310}, f);
}

// Draws three columns, maximum, mean and minimum, from fields 0 to 4, with field 11 as the
// subtitle. Everything but the subtitle goes into a new summary_ group, so one removal clears the
// previous summary, its on/off block included.
void StatisticsScreen::drawSummary(const SummaryDesc& desc, const StatisticsFields& f) {
  if (!group_) return;
  rt::Scene& scene = ctx_.rt.scene;
  setSubtitle(f[11]);
  summary_.remove();
  summary_ = scene.group(group_);
  drawHeading(scene, summary_, desc.heading, kBlockTop);
  const float top = desc.labelsTop;
  const float labelSize = 22, noteSize = 17;
  // Values sit close under their notes: the digits carry no descenders.
  const float valueTop = top + (desc.valueSize > 55 ? 44 : 38);
  // Maximum on the left by the rising picture, minimum on the right by the falling one.
  scene.image(summary_, "images/tendencia_subir.png", 26, top + 6, 44, 44);
  scene.image(summary_, "images/tendencia_bajar.png", 650, top + 6, 44, 44);
  struct Column {
    float cx;
    const char* label;
    const std::string* note;
    const std::string* value;
    float size;
    rt::Color color;
  };
  // Each side column pairs a value with the note after it: 0 and 1 for the maximum, 2 and 3 for
  // the minimum. The mean, field 4, has no note, and its null pointer makes the loop skip that
  // text.
  const Column columns[] = {{kLeftColumn, desc.maxLabel, &f[1], &f[0], desc.valueSize, palette::kRising},
                            {360, desc.meanLabel, nullptr, &f[4], desc.meanSize, palette::kPrimaryDark},
                            {kRightColumn, desc.minLabel, &f[3], &f[2], desc.valueSize, palette::kFalling}};
  for (const Column& c : columns) {
    // A side column's label and note stay clear of its picture, the middle one of both sides.
    const float room = c.cx == 360 ? kMiddleRoom : kSideRoom;
    centredFitText(scene, summary_, rt::TextDesc{c.label, rt::kSystemBoldFont, labelSize, 0, top, palette::kText}, c.cx,
                   room, 14);
    if (c.note) {
      centredFitText(scene, summary_,
                     rt::TextDesc{*c.note, rt::kSystemFont, noteSize, 0, top + 25, palette::kTextMuted}, c.cx, room,
                     12);
    }
    // The smaller mean moves down by half the difference in size, (58 - 50) / 2 = 4 for
    // temperature, to sit level with its neighbours. The unit is joined on before measuring, so it
    // counts towards the 200 points allowed.
    rt::TextDesc v{*c.value + desc.unit, rt::kAppFont, c.size, 0, valueTop + (desc.valueSize - c.size) / 2, c.color};
    v.size = sizeThatFits(scene.metrics(), v.font.c_str(), v.size, 24, v.text, 200);
    centredText(scene, summary_, v, c.cx);
  }
  drawRule(scene, summary_, desc.lowerRule);
}

void StatisticsScreen::drawOnOffSplit(const StatisticsFields& f) {
  rt::Scene& scene = ctx_.rt.scene;
  drawHeading(scene, summary_, " Encendido", 346);  // framed like the block above
  // Fields 9 and 10 give the shares; the sentences below take the counts from 5 and 6 and the
  // durations from 7 and 8. When the shares cannot be worked out both are 0, and only the outline
  // is left of the bar.
  const OnOffSplit r = onOffSplit(f[9], f[10]);
  // The empty bar keeps its outline, so "no time recorded" still reads as a bar.
  scene.rect(summary_, kBarX, kBarY, 600, kBarH).noFill().stroke(palette::kLine, 2);
  const rt::Color blue = palette::kPrimary;
  // With 3600 on and 10800 off the shares are 25 and 75, so the parts are 150 and 450 wide and the
  // second begins where the first ends.
  const float onW = float(r.onPercent) * 6, offW = float(r.offPercent) * 6;
  if (onW > 0) scene.rect(summary_, kBarX, kBarY, onW, kBarH).fill(blue).alpha(0.25f);
  if (offW > 0) scene.rect(summary_, kBarX + onW, kBarY, offW, kBarH).fill(blue).alpha(0.11f);
  auto drawLabel = [&](float left, float width, int percent, const char* word) {
    const float cx = left + width / 2;
    centredText(scene, summary_,
                rt::TextDesc{std::to_string(percent) + "%", rt::kAppFont, 40, 0, kBarY + 8, palette::kPrimaryDark}, cx);
    centredText(scene, summary_, rt::TextDesc{word, rt::kSystemFont, 19, 0, kBarY + 58, palette::kPrimaryDark}, cx);
  };
  // A part of 15 percent is 90 points wide or less and gets no label inside; the sentences under
  // the bar state its percentage all the same.
  if (r.onPercent > 15) drawLabel(kBarX, onW, r.onPercent, " Encendido");
  if (r.offPercent > 15) drawLabel(kBarX + onW, offW, r.offPercent, " Apagado");
  const std::string on = std::to_string(r.onPercent), off = std::to_string(r.offPercent);
  for (const auto& [text, y] :
       {std::pair{" Se ha encendido " + f[5] + " veces durante " + f[7] + " un " + on + "%", kSentence1Y},
        std::pair{" Se ha apagado " + f[6] + " veces durante " + f[8] + " un " + off + "%", kSentence2Y}}) {
    // Placed only after fitting, since centring needs the final width.
    rt::Obj t = fitText(scene, summary_, rt::TextDesc{text, rt::kSystemFont, 23, 0, y, palette::kText}, 680);
    t.pos(360 - t.width() / 2, y);
  }
}

void StatisticsScreen::openGraph(const std::string& typeCode, const std::string& inicio, const std::string& fin) {
  // The old graph goes before the placement is known, so a device and type without a place for one
  // end up with no graph and an empty state.
  graphGroup_.remove();
  graphState_.clear();
  const std::optional<GraphPlacement> p = graphPlacement(typeCode, ctx_.rt.device);
  if (!p) {
    ctx_.log.info_con(" Sin grafica en esta orientacion", 3);
    return;
  }
  const Request page = ctx_.statistics.graphRequest(typeCode, inicio, fin, p->pageWidth, p->pageHeight);
  ctx_.log.info_con(page.loggable(), 4);
  // Read without raising it: the graph belongs to the request whose summary is shown, and its
  // events are dropped once another request starts or the screen is cleared.
  const uint64_t requestSerial = requestSerial_;
  graphGroup_ = ctx_.rt.scene.group(group_);
  // Set before the view opens, because an event may arrive during that call. If it has already
  // changed the state, the check after the call leaves the loading sign out.
  graphState_ = "cargando";
  ctx_.rt.web.open(graphGroup_, rt::WebViewDesc{.x = p->x,
                                                .y = p->y,
                                                .w = p->w,
                                                .h = p->h,
                                                .url = page.url(),
                                                .onEvent = [this, requestSerial](const rt::WebEvent& e) {
                                                  onGraphEvent(requestSerial, e);
                                                }});
  // Above the view's empty box, until the page draws.
  if (graphState_ == "cargando")
    graphSign_ = centredText(
        ctx_.rt.scene, graphGroup_,
        rt::TextDesc{"Cargando grafica...", rt::kSystemFont, 24, 0, p->y + p->h / 2 - 12, palette::kTextMuted},
        p->x + std::min(p->w, 720.0f) / 2);
}

void StatisticsScreen::onGraphEvent(uint64_t requestSerial, const rt::WebEvent& e) {
  if (requestSerial != requestSerial_) return;
  // The first of these events takes the sign away. "painted" leaves the state at "cargando", so
  // the sign can be gone before the page counts as loaded.
  if (e.type == "painted" || e.type == "loaded" || e.type == "error") graphSign_.remove();
  if (e.type == "error") {
    graphState_ = "error";
    ctx_.log.info_con(" Grafica: error " + std::to_string(e.errorCode) + " " + e.message, 3);
    // The app's own alert, drawn as a notice: nothing stops the loop. Its line in
    // the log is the one scripts read.
    ctx_.rt.console.line(rt::escapeControls("alert: Error!: " + e.message + " [OK]"));
    ctx_.notices.aviso(NoticeDesc{.title = "Error!", .lines = {e.message, "", "", "", ""}, .kind = "ok"});
    return;
  }
  if (e.type == "loaded") graphState_ = "cargada";
  // Reached by every event of the current request except errors, which have written their own line
  // above.
  ctx_.log.info_con(" Grafica: " + e.type, 4);
}

}  // namespace zelvo
