#include "screens/device/MeterScreen.h"

#include <algorithm>
#include <cmath>

#include "core/DeviceTable.h"
#include "core/Format.h"
#include "core/Navigation.h"
#include "core/Palette.h"
#include "core/Ventana.h"
#include "screens/device/DeviceFormat.h"
#include "screens/device/DeviceScreenState.h"
#include "service/Consumption.h"
#include "service/Status.h"
#include "shell/Context.h"
#include "shell/Widgets.h"

namespace zelvo {

namespace {

constexpr float kPanelMin = 560, kPanelMax = 700, kListGap = 14, kListBottom = 1150, kHeaderH = 50;
constexpr float kDigitsStart = 320, kDigitsStep = 4, kDigitsMin = 60, kDigitsMaxWidth = 510;
// The month line: the consumption so far from 40, the target up to 680, and the
// forecast centred between them, each clear of the others.
constexpr float kForecastW = 230, kHalfW = 200;
const char* const kHeader = " Zona           Cons Instant   Cons Acumu   Cons Obj";
const char* const kColumnWords[4] = {"Zona", "Cons Instant", "Cons Acumu", "Cons Obj"};

}  // namespace

MeterScreen::MeterScreen(Context& ctx, DeviceScreenState& dev)
    : DeviceScreen(ctx, dev, DeviceScreenDesc{std::string(ventana::medidor), 200, "Medidor de Corriente"}),
      table_(
          ctx, dev.mov_izquierda, dev.esperando_respuesta_z,
          DeviceListDesc{
              deviceType(DeviceKind::Meter).recordLength,
              "Borrar Zelvo",
              [this](rt::Obj group, float top) { return drawHeader(group, top); },
              [this](rt::Obj row, const Record& f, size_t k, float h, bool open) { drawDeviceRow(row, f, k, h, open); },
              [this](const Record& f) { selectRow(f); },
              // Every touch on a row asks again for the selected meter's month.
              [this](const rt::TouchEvent&) { ctx_.consumption.askMonthAgain(); },
          }) {}

void MeterScreen::cargar_principal_medidor() { fullRedraw(); }

void MeterScreen::actualizavalorespantalla_medidor() {
  if (ctx_.g.ventana != ventana::medidor) return;
  redrawStatus();
}

void MeterScreen::onBuilt() { checkHome(); }

void MeterScreen::checkHome() {
  const Datos& d = ctx_.datos;
  if (d.user == consumptionHome_) return;
  // The home was changed elsewhere: the month values are the previous home's.
  ctx_.consumption.forgetHomeMonths();
  consumptionHome_ = d.user;
}

void MeterScreen::tick() {
  checkHome();
  ctx_.status.datosestado_medidor();
  const Datos& d = ctx_.datos;
  if (d.consumo_acumulado == 0 && d.idzelvo) ctx_.consumption.consulta_consumo_acumulado(*d.idzelvo);
  if (hasData()) showData();
}

float MeterScreen::panelTop() const { return blockHeight(); }

float MeterScreen::panelHeight() const {
  const int n = ctx_.g.zonas;
  const float table = n > 1 ? kHeaderH + float(n) * 44 + kListGap : 0;
  return std::clamp(kListBottom - panelTop() - table, kPanelMin, kPanelMax);
}

void MeterScreen::drawBase() {
  panel_ = panelTop();
  panelHeight_ = panelHeight();
  ctx_.rt.scene.image(dev_.todo, "images/fondo_principal_central.png", 20, panel_, 680, panelHeight_);
}

void MeterScreen::redrawStatus() {
  drawNameAndConnection(statusGroup_, panel_ - kNameAboveBlock);
  if (ctx_.datos.tempsel) drawMonthly(panel_ + 24);
  drawInstant(panel_ + 258, panel_ + panelHeight_ - 16);
}

void MeterScreen::drawMonthly(float top) {
  rt::Scene& scene = ctx_.rt.scene;
  const Datos& d = ctx_.datos;
  titleBetweenRules(scene, statusGroup_,
                    rt::TextDesc{" Consumo Mensual", rt::kSystemBoldFont, 26, 0, top, palette::kPrimaryDark}, 360, 50,
                    670, palette::kLine);

  const float barY = top + 48;
  // Until the month so far has come, the bar is empty and nothing is read from it.
  const bool received = monthReceived(d);
  const MeterBar bar = monthlyBar(d.consumo_acumulado, *d.tempsel, kBarW);
  scene.roundedRect(statusGroup_, kBarX, barY, kBarW, kBarH, 16).fill(palette::kPrimarySoft);
  if (received && bar.usedWidth > 0) {
    scene.roundedRect(statusGroup_, kBarX, barY, std::max(bar.usedWidth, 32.0f), kBarH, 16).fill(palette::kPrimary);
    // Square right end where the remaining part goes on.
    if (bar.usedWidth < kBarW - 16)
      scene.rect(statusGroup_, kBarX + std::max(bar.usedWidth, 32.0f) - 16, barY, 16, kBarH).fill(palette::kPrimary);
  }
  // Under the percentages, which stay readable across the mark.
  if (received) drawForecast(barY, barY + kBarH + 44);
  auto percent = [&](float left, float width, int pct, const char* label, rt::Color color) {
    const float cx = left + width / 2;
    centredText(scene, statusGroup_, rt::TextDesc{label, rt::kSystemFont, 18, 0, barY + 8, color}, cx);
    centredText(scene, statusGroup_,
                rt::TextDesc{std::to_string(pct) + "%", rt::kSystemBoldFont, 32, 0, barY + 32, color}, cx);
  };
  if (bar.noTarget) {
    centredText(scene, statusGroup_,
                rt::TextDesc{"Sin objetivo", rt::kSystemBoldFont, 28, 0, barY + 22, palette::kPrimaryDark},
                kBarX + kBarW / 2);
  } else if (received) {
    if (bar.showUsed) percent(kBarX, bar.usedWidth, bar.usedPct, " Cons.. Actual", palette::kOnPrimary);
    if (bar.showRemaining)
      percent(kBarX + bar.usedWidth, bar.remainingWidth, bar.remainingPct, " Cons. Restante", palette::kPrimaryDark);
  }

  const float y = barY + kBarH + 14;
  scene.text(statusGroup_, rt::TextDesc{"Consumo Acumulado", rt::kSystemBoldFont, 22, 40, y, palette::kText});
  // The month so far as the reply wrote it.
  if (received)
    scene.text(statusGroup_, fitDesc(scene.metrics(),
                                     rt::TextDesc{"Consumo: " + d.accumulatedConsumptionText + "W/h", rt::kSystemFont,
                                                  22, 40, y + 30, palette::kTextMuted},
                                     kHalfW, 14));
  rightAlignedText(scene, statusGroup_,
                   rt::TextDesc{"Consumo Objetivo ", rt::kSystemBoldFont, 22, 0, y, palette::kText}, 680);
  // The target, then the record's `consumo` text as it came (empty for the meters
  // seen so far), then the unit.
  rightAlignedText(scene, statusGroup_,
                   fitDesc(scene.metrics(),
                           rt::TextDesc{numberText(*d.tempsel) + d.consumo.value_or("") + "W/h", rt::kSystemFont, 22, 0,
                                        y + 30, palette::kTextMuted},
                           kHalfW, 14),
                   680);
  scene.rect(statusGroup_, 50, y + 76, 620, 2).fill(palette::kLine);
}

void MeterScreen::drawForecast(float barY, float lineY) {
  rt::Scene& scene = ctx_.rt.scene;
  const Datos& d = ctx_.datos;
  // 0 is the month not fetched yet: nothing to foretell from.
  if (!(d.consumo_acumulado > 0)) return;
  const std::optional<double> foretold = monthlyForecast(d.consumo_acumulado, ctx_.rt.wall.now());
  if (!foretold) return;
  const double forecast = *foretold;
  const double target = *d.tempsel;
  const bool over = target > 0 && forecast > target;
  const rt::Color color = over ? palette::kRising : palette::kPrimaryDark;
  if (target > 0) {
    // The forecast's place on the bar; past the target, at its end.
    constexpr float kMarkW = 5;
    const float x = kBarX + float(std::min(forecast / target, 1.0)) * kBarW;
    scene.rect(statusGroup_, std::clamp(x - kMarkW / 2, kBarX, kBarX + kBarW - kMarkW), barY - 8, kMarkW, kBarH + 16)
        .fill(color);
  }
  // Between the month so far and the target, under their headings.
  const std::string text = "Prevision: " + numberText(roundHalfUp(forecast)) + "W/h";
  centredFitText(scene, statusGroup_, rt::TextDesc{text, rt::kSystemBoldFont, 20, 0, lineY, color}, 360, kForecastW,
                 14);
}

void MeterScreen::drawInstant(float top, float bottom) {
  rt::Scene& scene = ctx_.rt.scene;
  const Datos& d = ctx_.datos;
  const auto value = parseNumber(d.temperatura);
  if (!value || !d.tempsel || *value < 0) return;
  centredText(scene, statusGroup_,
              rt::TextDesc{"Consumo instantaneo", rt::kSystemFont, 24, 0, top, palette::kTextMuted}, 360);
  centredText(scene, statusGroup_, rt::TextDesc{"W/h", rt::kSystemBoldFont, 20, 0, top + 32, palette::kPrimary}, 360);
  const std::string digits = instantText(*value);
  float size = kDigitsStart;
  while (size > kDigitsMin && scene.metrics().measure(rt::kAppFont, size, digits).width > kDigitsMaxWidth)
    size -= kDigitsStep;
  // A value too long even at the smallest size is cut.
  const std::string shown = cutToFit(scene.metrics(), rt::kAppFont, size, digits, kDigitsMaxWidth);
  rt::Obj t = scene.text(statusGroup_, rt::TextDesc{shown, rt::kAppFont, size, 0, 0, palette::kPrimaryDark});
  const float mid = (top + 64 + bottom) / 2;
  t.pos(360 - t.width() / 2, mid - t.height() / 2);
}

void MeterScreen::drawDeviceList() {
  if (ctx_.g.zonas <= 1) {
    table_.remove();
    return;
  }
  table_.draw(dev_.todo, panel_ + panelHeight_ + kListGap, kListBottom, true);
  // A drawn row's month is asked for at each redraw until it is stored.
  for (size_t k = table_.firstDrawn(); k < table_.lastDrawn(); ++k)
    if (!ctx_.datos.consumo_acumulado_zona.count(int(k)))
      ctx_.consumption.consulta_consumo_acumulado_zonas(table_.record(k)[0], int(k));
}

float MeterScreen::drawHeader(rt::Obj group, float top) {
  rt::Scene& scene = ctx_.rt.scene;
  const std::string header = kHeader;
  tableTextSize_ = sizeThatFits(scene.metrics(), rt::kSystemBoldFont, 24, 14, header, 650);
  scene.roundedRect(group, 20, top, 680, kHeaderH, 12).fill(palette::kPrimaryDark);
  rt::Obj t = scene.text(group, rt::TextDesc{header, rt::kSystemBoldFont, tableTextSize_, 28, 0, palette::kOnPrimary});
  t.pos(28, top + (kHeaderH - t.height()) / 2);
  // Each column starts under its header word.
  for (size_t i = 0; i < 4; ++i)
    columns_[i] = 8 + scene.metrics()
                          .measure(rt::kSystemBoldFont, tableTextSize_, header.substr(0, header.find(kColumnWords[i])))
                          .width;
  return kHeaderH;
}

void MeterScreen::drawDeviceRow(rt::Obj row, const Record& f, size_t position, float h, bool open) {
  rt::Scene& scene = ctx_.rt.scene;
  const float size = std::min(tableTextSize_, h * 0.5f);
  const float y = (h - size * 1.2f) / 2;
  auto cell = [&](size_t column, const std::string& text, rt::Color color) {
    const float width = (column < 3 ? columns_[column + 1] : 672) - columns_[column] - 6;
    // Shrunk to two thirds of the row's size before it is cut.
    scene.text(row, fitDesc(scene.metrics(), rt::TextDesc{text, rt::kSystemFont, size, columns_[column], y, color},
                            width, std::floor(size * 2 / 3)));
  };
  if (!open) cell(0, f[1], palette::kText);
  cell(1, f[2] + " Kwh", palette::kText);
  const auto& month = ctx_.datos.consumo_acumulado_zona;
  if (auto it = month.find(int(position)); it != month.end())
    cell(2, numberText(roundHalfUp(it->second)) + " Kw", palette::kText);
  cell(3, f[3] + " Kw", palette::kPrimary);
}

void MeterScreen::selectRow(const Record& fields) {
  ctx_.status.chooseRow(DeviceKind::Meter, fields);
  actualizavalorespantalla_medidor();
}

void MeterScreen::requestStatus() { ctx_.status.datosestado_medidor(); }

void MeterScreen::noDevices() {
  // Only the meter screen gives way to the thermostat screen; a late reply must
  // not build a screen over another one.
  if (ctx_.g.ventana != ventana::medidor) return;
  dev_.reloj_repeticion.cancel();
  dev_.primera_vez_reloj_repeticion.cancel();
  ctx_.nav.close(ventana::principal);
  ctx_.nav.open(ventana::principal);
}

}  // namespace zelvo
