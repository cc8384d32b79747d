/*
 * Draws a month grid for picking dates and keeps a start and an end date, passing each tapped day
 * on to a callback as eight digits. nuevo resets the dates to today and draws the card;
 * crearMatrizDias then makes the day cells and creaDiasDelMes numbers them. The month buttons
 * change mesActual and anoActual and renumber those same cells, while a tap on a cell can move one
 * end of the range, chosen by modo.
 */
#include "screens/statistics/Calendario.h"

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
const char* const kInicialesSemana[7] = {"L", "M", "X", "J", "V", "S", "D"};

}  // namespace

rt::Obj Calendario::nuevo(rt::Obj parent, const rt::LocalTime& now, std::function<void(const std::string&)> onDia) {
  // A second call replaces the open picker. This also clears botonesActivos_, without which
  // activaBotones would skip the new buttons.
  quitar();
  onDia_ = std::move(onDia);
  menu = scene_.group(parent);
  const fcalendario::Hoy hoy = fcalendario::fechaActual(now);
  // Today fills three roles: the month on show, both ends of the range, and dia, mes and ano,
  // which tocarDia uses as the latest end date it accepts.
  diaActual = dia = diaInicial = diaFinal = hoy.dia;
  mesActual = mes = mesInicial = mesFinal = hoy.mes;
  anoActual = ano = anoInicial = anoFinal = hoy.ano;
  fechaActual = hoy.texto;
  modo = 0;
  dias = {};

  // A card with a soft shadow behind the header and the rows in use.
  const float cardX = kGridLeft - kCardPad, cardW = 7 * kPitch - 5 + 2 * kCardPad;
  scene_.roundedRect(menu, cardX + 3, -kCardPad + 5, cardW, 600, 22).fill(rt::Color{0x17, 0x30, 0x5F, 40});
  fondo_ = scene_.roundedRect(menu, cardX, -kCardPad, cardW, 600, 22);
  fondo_.fill(palette::kPanel).stroke(palette::kPanelBorder, 2);

  // The header: "<", the month bar with the mode toggle, ">".
  anterior_ = scene_.roundedRect(menu, kGridLeft, 0, kHeaderHeight, kHeaderHeight, 16);
  anterior_.fill(palette::kPrimary).alpha(0.12f);
  siguiente_ = scene_.roundedRect(menu, kBarLeft + kBarWidth + 50, 0, kHeaderHeight, kHeaderHeight, 16);
  siguiente_.fill(palette::kPrimary).alpha(0.12f);
  for (const auto& [obj, label] : {std::pair{anterior_, "<"}, std::pair{siguiente_, ">"}}) {
    rt::Obj t = scene_.text(menu, rt::TextDesc{label, rt::kSystemBoldFont, 36, 0, 0, palette::kPrimaryDark});
    t.pos(obj.x() + (kHeaderHeight - t.width()) / 2, (kHeaderHeight - t.height()) / 2);
  }
  cabecera_ = scene_.roundedRect(menu, kBarLeft, 0, kBarWidth, kHeaderHeight, 16);
  cabecera_.fill(palette::kPrimary).alpha(0.12f);
  textoMes_ = scene_.text(menu, rt::TextDesc{"", rt::kSystemBoldFont, 28, 0, 0, palette::kPrimaryDark});
  conmutador_ = scene_.roundedRect(menu, kBarLeft + kBarWidth - 72, 20, 62, 40, 20);
  conmutador_.fill(palette::kPrimary);
  textoModo_ = scene_.text(menu, rt::TextDesc{"Ini", rt::kSystemBoldFont, 20, 0, 0, palette::kOnPrimary});
  textoModo_.pos(conmutador_.x() + (62 - textoModo_.width()) / 2, 20 + (40 - textoModo_.height()) / 2);

  for (int c = 0; c < 7; ++c) {
    textoCentrado(scene_, menu, rt::TextDesc{kInicialesSemana[c], rt::kSystemBoldFont, 15, 0, 79, palette::kTextMuted},
                  kGridLeft + c * kPitch + kCell / 2);
  }
  return menu;
}

// Does nothing before nuevo or while the handlers are already attached. The buttons act when the
// touch ends, unlike the day cells, which act when it begins.
void Calendario::activaBotones() {
  if (!menu || botonesActivos_) return;
  botonesActivos_ = true;
  auto tap = [](std::function<void()> act) {
    return [act](const rt::TouchEvent& e) {
      if (e.phase == rt::Phase::Ended) act();
      return true;
    };
  };
  anterior_.onTouch(tap([this] { mover(-1); }));
  siguiente_.onTouch(tap([this] { mover(1); }));
  conmutador_.onTouch(tap([this] { alternarModo(); }));
}

void Calendario::desactivaBotones() {
  botonesActivos_ = false;
  anterior_.onTouch(nullptr);
  siguiente_.onTouch(nullptr);
  conmutador_.onTouch(nullptr);
}

void Calendario::actualizaCabecera() {
  if (!textoMes_) return;
  char year[16];
  std::snprintf(year, sizeof year, "%d", anoActual);
  textoMes_.text(fcalendario::nombreMes(mesActual) + " " + year);
  const float textArea = kBarWidth - 82;  // left of the toggle
  textoMes_.pos(kBarLeft + (textArea - textoMes_.width()) / 2 + 6, (kHeaderHeight - textoMes_.height()) / 2);
}

// Makes one blank cell per entry of dias, row by row: index 9 is column 2 of row 1, at x 85, y
// 180. The cells stay without numbers until creaDiasDelMes runs.
void Calendario::crearMatrizDias() {
  if (!menu) return;
  for (size_t i = 0; i < dias.size(); ++i) {
    const float x = kGridLeft + float(i % 7) * kPitch, y = kFirstRow + float(i / 7) * kPitch;
    Dia& d = dias[i];
    d.imagen = scene_.roundedRect(menu, x, y, kCell, kCell, 14);
    d.imagen.fill(palette::kPrimary).alpha(kFaint);
    // The handler keeps the index and not the day, since the number in a cell changes with the
    // month.
    d.imagen.onTouch([this, i](const rt::TouchEvent& e) { return tocarDia(i, e); });
    d.texto = scene_.text(menu, rt::TextDesc{"", rt::kSystemFont, 21, x, y, palette::kText});
    d.numero = 0;
  }
}

void Calendario::creaDiasDelMes() {
  if (!menu) return;
  const fcalendario::ComienzoMes m = fcalendario::diaComienzoDelMes(mesActual, anoActual - 2000);
  for (size_t i = 0; i < dias.size(); ++i) {
    Dia& d = dias[i];
    const int pos = int(i) + 1;
    // With the 1st on a Wednesday (3) and 30 days, positions 3 to 32 get the numbers 1 to 30. The
    // others get 0, which hides the cell and makes tocarDia ignore it.
    d.numero = pos >= m.diaSemana && pos < m.diaSemana + m.dias ? pos - m.diaSemana + 1 : 0;
    d.imagen.visible(d.numero != 0);
    d.texto.visible(d.numero != 0);
    d.texto.text(d.numero ? std::to_string(d.numero) : "");
    const float x = kGridLeft + float(i % 7) * kPitch, y = kFirstRow + float(i / 7) * kPitch;
    d.texto.pos(x + (kCell - d.texto.width()) / 2, y + (kCell - d.texto.height()) / 2);
  }
  ajustarFondo();
  comprobacionFechas();
}

void Calendario::ajustarFondo() {
  const fcalendario::ComienzoMes m = fcalendario::diaComienzoDelMes(mesActual, anoActual - 2000);
  // Adding 6 rounds up to whole weeks. A 31-day month starting on Saturday (6) gives (5 + 31 + 6)
  // / 7 = 6 rows and a height of 628; 28 days from a Monday give 4 rows and 458.
  const int rows = (m.diaSemana - 1 + m.dias + 6) / 7;
  const float h = kFirstRow + float(rows) * kPitch - 5 + 2 * kCardPad;
  fondo_.size(fondo_.width(), h);
}

// Marks the two ends, not the days between them. Month and year are compared too, so the same day
// number in another month stays faint.
void Calendario::comprobacionFechas() {
  for (Dia& d : dias) {
    if (!d.imagen) continue;
    const bool inicio = d.numero == diaInicial && mesActual == mesInicial && anoActual == anoInicial;
    const bool fin = d.numero == diaFinal && mesActual == mesFinal && anoActual == anoFinal;
    d.imagen.alpha(d.numero && (inicio || fin) ? kStrong : kFaint);
  }
}

std::array<int, 6> Calendario::getFechas() const {
  return {diaInicial, mesInicial, anoInicial, diaFinal, mesFinal, anoFinal};
}

std::array<std::string, 2> Calendario::getFechasCadena() const {
  char a[32], b[32];
  std::snprintf(a, sizeof a, "%d-%02d-%02d", anoInicial, mesInicial, diaInicial);
  std::snprintf(b, sizeof b, "%d-%02d-%02d", anoFinal, mesFinal, diaFinal);
  return {a, b};
}

void Calendario::visualizaOculta() {
  if (!menu) return;
  menu.pos(menu.x(), menu.y() == 9999 ? -220 : 9999);
}

// The start and end dates are left alone, so getFechas still answers after the picker is gone.
void Calendario::quitar() {
  menu.remove();
  botonesActivos_ = false;
  dias = {};
}

// From January 2024 a step of -1 gives month 0, which wraps to December 2023. The year limits are
// tested before a field changes, so a refused step leaves the view as it was.
void Calendario::mover(int pasos) {
  int m = mesActual + pasos, y = anoActual;
  while (m > 12) m -= 12, ++y;
  while (m < 1) m += 12, --y;
  if (y < fcalendario::kPrimerAno || y > fcalendario::kUltimoAno) return;
  mesActual = m;
  anoActual = y;
  actualizaCabecera();
  creaDiasDelMes();
}

void Calendario::alternarModo() {
  modo = 1 - modo;
  textoModo_.text(modo == 0 ? "Ini" : "Fin");
  textoModo_.pos(conmutador_.x() + (62 - textoModo_.width()) / 2, 20 + (40 - textoModo_.height()) / 2);
}

bool Calendario::tocarDia(size_t index, const rt::TouchEvent& e) {
  if (e.phase != rt::Phase::Began || index >= dias.size() || dias[index].numero == 0) return true;
  const int d = dias[index].numero;
  if (modo == 1) {
    // The end may lie neither after today nor before the start. With the start on the 5th and
    // today the 20th of one month, the 3rd and the 25th are refused and the 5th itself is allowed.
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
  if (onDia_) {
    // Calling a copy keeps the callback alive while it runs, even if it replaces onDia_ by opening
    // a picker again.
    auto onDia = onDia_;
    onDia(text);
  }
  return true;
}

}  // namespace zelvo
