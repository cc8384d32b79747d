/*
 * Draws a month grid under a header and keeps two things: the month on view, and a start and end
 * date that the grid highlights. The picker is built in steps: group and header, touch handlers,
 * month text, 42 blank cells, and last the day numbers, which need those cells. An arrow changes
 * the month on view and refills the same cells. A touched day moves one end of the range when the
 * order of dates allows it, and goes to the caller's handler in either case.
 */
#include "screens/statistics/Calendar.h"

#include <cstdio>

#include "core/Palette.h"
#include "screens/statistics/Fcalendario.h"
#include "shell/Widgets.h"

namespace zelvo {

namespace {

// Inside the picker group: the grid of 7 columns starts at x -85 so that, with
// the group at x 150, it sits centred on the canvas.
constexpr float kGridLeft = -85, kFirstRow = 95, kCell = 80, kPitch = 85;
constexpr float kBarLeft = 45, kBarWidth = 330, kHeaderHeight = 80;
constexpr float kCardPad = 14;
constexpr float kFaint = 0.1f, kStrong = 0.4f;
const char* const kWeekdayInitials[7] = {"L", "M", "X", "J", "V", "S", "D"};

}  // namespace

rt::Obj Calendar::buildIn(rt::Obj parent, const rt::LocalTime& now, std::function<void(const std::string&)> onDay) {
  // Has to run before `menu` is overwritten, or a picker still open would stay on the screen with
  // no handle left to remove it.
  dismiss();
  onDay_ = std::move(onDay);
  menu = scene_.group(parent);
  const fcalendario::Today today = fcalendario::fechaActual(now);
  // Three sets of dates start as today. mesActual and anoActual are the month on view and move
  // with the arrows; dia, mes and ano stay put as the latest end date touchDay accepts; Inicial
  // and Final hold the range, so a new picker forgets the previous one's.
  diaActual = dia = diaInicial = diaFinal = today.dia;
  mesActual = mes = mesInicial = mesFinal = today.mes;
  anoActual = ano = anoInicial = anoFinal = today.ano;
  fechaActual = today.texto;
  modo = 0;
  dias = {};

  // A card with a soft shadow behind the header and the rows in use.
  const float cardX = kGridLeft - kCardPad, cardW = 7 * kPitch - 5 + 2 * kCardPad;
  // 600 is only a starting height for shadow and card: creaDiasDelMes ends by calling
  // fitBackground, which sets both to the rows in use.
  shadow_ = scene_.roundedRect(menu, cardX + 3, -kCardPad + 5, cardW, 600, 22);
  shadow_.fill(rt::Color{0x17, 0x30, 0x5F, 40});
  fondo_ = scene_.roundedRect(menu, cardX, -kCardPad, cardW, 600, 22);
  fondo_.fill(palette::kPanel).stroke(palette::kPanelBorder, 2);

  // The header: "<", the month bar with the mode toggle, ">".
  previousButton_ = scene_.roundedRect(menu, kGridLeft, 0, kHeaderHeight, kHeaderHeight, 16);
  previousButton_.fill(palette::kPrimary).alpha(0.12f);
  nextButton_ = scene_.roundedRect(menu, kBarLeft + kBarWidth + 50, 0, kHeaderHeight, kHeaderHeight, 16);
  nextButton_.fill(palette::kPrimary).alpha(0.12f);
  for (const auto& [obj, label] : {std::pair{previousButton_, "<"}, std::pair{nextButton_, ">"}}) {
    rt::Obj t = scene_.text(menu, rt::TextDesc{label, rt::kSystemBoldFont, 36, 0, 0, palette::kPrimaryDark});
    t.pos(obj.x() + (kHeaderHeight - t.width()) / 2, (kHeaderHeight - t.height()) / 2);
  }
  header_ = scene_.roundedRect(menu, kBarLeft, 0, kBarWidth, kHeaderHeight, 16);
  header_.fill(palette::kPrimary).alpha(0.12f);
  monthText_ = scene_.text(menu, rt::TextDesc{"", rt::kSystemBoldFont, 28, 0, 0, palette::kPrimaryDark});
  modeSwitch_ = scene_.roundedRect(menu, kBarLeft + kBarWidth - 72, 20, 62, 40, 20);
  modeSwitch_.fill(palette::kPrimary);
  modeText_ = scene_.text(menu, rt::TextDesc{"Ini", rt::kSystemBoldFont, 20, 0, 0, palette::kOnPrimary});
  modeText_.pos(modeSwitch_.x() + (62 - modeText_.width()) / 2, 20 + (40 - modeText_.height()) / 2);

  for (int c = 0; c < 7; ++c) {
    centredText(scene_, menu, rt::TextDesc{kWeekdayInitials[c], rt::kSystemBoldFont, 15, 0, 79, palette::kTextMuted},
                kGridLeft + c * kPitch + kCell / 2);
  }
  return menu;
}

void Calendar::activaBotones() {
  if (!menu || buttonsActive_) return;
  buttonsActive_ = true;
  auto tap = [](std::function<void()> act) {
    return [act](const rt::TouchEvent& e) {
      if (e.phase == rt::Phase::Ended) act();
      return true;
    };
  };
  previousButton_.onTouch(tap([this] { moveMonths(-1); }));
  nextButton_.onTouch(tap([this] { moveMonths(1); }));
  modeSwitch_.onTouch(tap([this] { toggleMode(); }));
}

void Calendar::desactivaBotones() {
  buttonsActive_ = false;
  previousButton_.onTouch(nullptr);
  nextButton_.onTouch(nullptr);
  modeSwitch_.onTouch(nullptr);
}

void Calendar::actualizaCabecera() {
  if (!monthText_) return;
  char year[16];
  std::snprintf(year, sizeof year, "%d", anoActual);
  monthText_.text(fcalendario::nombreMes(mesActual) + " " + year);
  const float textArea = kBarWidth - 82;  // left of the toggle
  monthText_.pos(kBarLeft + (textArea - monthText_.width()) / 2 + 6, (kHeaderHeight - monthText_.height()) / 2);
}

void Calendar::crearMatrizDias() {
  if (!menu) return;
  for (size_t i = 0; i < dias.size(); ++i) {
    const float x = kGridLeft + float(i % 7) * kPitch, y = kFirstRow + float(i / 7) * kPitch;
    Day& d = dias[i];
    d.imagen = scene_.roundedRect(menu, x, y, kCell, kCell, 14);
    d.imagen.fill(palette::kPrimary).alpha(kFaint);
    // The handler keeps the cell's index, not its day: the cells are reused from month to month,
    // and touchDay reads the number at the moment of the touch.
    d.imagen.onTouch([this, i](const rt::TouchEvent& e) { return touchDay(i, e); });
    d.texto = scene_.text(menu, rt::TextDesc{"", rt::kSystemFont, 21, x, y, palette::kText});
    d.numero = 0;
  }
}

void Calendar::creaDiasDelMes() {
  if (!menu) return;
  const fcalendario::MonthStart m = fcalendario::diaComienzoDelMes(mesActual, anoActual - 2000);
  for (size_t i = 0; i < dias.size(); ++i) {
    Day& d = dias[i];
    const int pos = int(i) + 1;
    // Positions count from 1. In a 30-day month whose 1st is a Thursday, firstWeekday is 4, so
    // positions 4 to 33 get days 1 to 30. The rest get 0, which hides them and makes touchDay
    // ignore them.
    d.numero = pos >= m.firstWeekday && pos < m.firstWeekday + m.dias ? pos - m.firstWeekday + 1 : 0;
    d.imagen.visible(d.numero != 0);
    d.texto.visible(d.numero != 0);
    d.texto.text(d.numero ? std::to_string(d.numero) : "");
    const float x = kGridLeft + float(i % 7) * kPitch, y = kFirstRow + float(i / 7) * kPitch;
    d.texto.pos(x + (kCell - d.texto.width()) / 2, y + (kCell - d.texto.height()) / 2);
  }
  fitBackground();
  comprobacionFechas();
}

void Calendar::fitBackground() {
  const fcalendario::MonthStart m = fcalendario::diaComienzoDelMes(mesActual, anoActual - 2000);
  // Adding 6 rounds the division up: 3 blank cells and 30 days give 39 / 7 = 5 rows. The height is
  // then 95 + 425 - 5 + 28 = 543, and as the card starts at -14 it ends 14 below the last row.
  const int rows = (m.firstWeekday - 1 + m.dias + 6) / 7;
  const float h = kFirstRow + float(rows) * kPitch - 5 + 2 * kCardPad;
  // The shadow as tall as the card: it only shows at the card's edges.
  fondo_.size(fondo_.width(), h);
  shadow_.size(shadow_.width(), h);
}

void Calendar::comprobacionFechas() {
  // Goes over the whole grid, so that a square that was an end of the range before turns faint
  // again. Month and year count too: the same day number in another month stays faint.
  for (Day& d : dias) {
    if (!d.imagen) continue;
    const bool inicio = d.numero == diaInicial && mesActual == mesInicial && anoActual == anoInicial;
    const bool fin = d.numero == diaFinal && mesActual == mesFinal && anoActual == anoFinal;
    d.imagen.alpha(d.numero && (inicio || fin) ? kStrong : kFaint);
  }
}

std::array<int, 6> Calendar::getFechas() const {
  return {diaInicial, mesInicial, anoInicial, diaFinal, mesFinal, anoFinal};
}

std::array<std::string, 2> Calendar::getFechasCadena() const {
  char a[32], b[32];
  std::snprintf(a, sizeof a, "%d-%02d-%02d", anoInicial, mesInicial, diaInicial);
  std::snprintf(b, sizeof b, "%d-%02d-%02d", anoFinal, mesFinal, diaFinal);
  return {a, b};
}

void Calendar::visualizaOculta() {
  if (!menu) return;
  menu.pos(menu.x(), menu.y() == 9999 ? -220 : 9999);
}

void Calendar::dismiss() {
  menu.remove();
  // Without this reset activaBotones would return early for the next picker and leave its arrows
  // and toggle without handlers.
  buttonsActive_ = false;
  dias = {};
}

void Calendar::moveMonths(int monthSteps) {
  int m = mesActual + monthSteps, y = anoActual;
  while (m > 12) m -= 12, ++y;
  while (m < 1) m += 12, --y;
  // Leaves the view as it was when the step would pass either limit: one month back from January
  // of year 1 gives December of year 0, which is refused.
  if (y < fcalendario::kFirstYear || y > fcalendario::kLastYear) return;
  mesActual = m;
  anoActual = y;
  actualizaCabecera();
  creaDiasDelMes();
}

void Calendar::toggleMode() {
  modo = 1 - modo;
  modeText_.text(modo == 0 ? "Ini" : "Fin");
  modeText_.pos(modeSwitch_.x() + (62 - modeText_.width()) / 2, 20 + (40 - modeText_.height()) / 2);
}

bool Calendar::touchDay(size_t index, const rt::TouchEvent& e) {
  if (e.phase != rt::Phase::Began || index >= dias.size() || dias[index].numero == 0) return true;
  const int d = dias[index].numero;
  if (modo == 1) {
    // An end date may not be later than today nor earlier than the start. With today the 15th and
    // the start on the 10th, the 12th is taken, while the 9th and the 16th leave the highlight
    // alone.
    if (fcalendario::comparacionDosFechas(d, mesActual, anoActual, dia, mes, ano) &&
        fcalendario::comparacionDosFechas(diaInicial, mesInicial, anoInicial, d, mesActual, anoActual)) {
      diaFinal = d, mesFinal = mesActual, anoFinal = anoActual;
      comprobacionFechas();
    }
  } else if (fcalendario::comparacionDosFechas(d, mesActual, anoActual, diaFinal, mesFinal, anoFinal)) {
    diaInicial = d, mesInicial = mesActual, anoInicial = anoActual;
    comprobacionFechas();
  }
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d", anoActual, mesActual, d);
  // The handler may close the picker: nothing of it is used after this call.
  if (onDay_) {
    // Calls a copy, because a handler that opens a new picker replaces onDay_ while it is still
    // running.
    auto onDay = onDay_;
    onDay(text);
  }
  return true;
}

}  // namespace zelvo
