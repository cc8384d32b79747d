/*
 * Stateless date arithmetic on top of the std::chrono calendar types. The month and leap year
 * functions take a year offset and go through yearOf, while the day counts, today's date and the
 * comparison work with whole years, so callers must not mix the two.
 */
#include "screens/statistics/Fcalendario.h"

#include <chrono>
#include <cstdio>

namespace zelvo::fcalendario {

namespace {
std::chrono::year yearOf(int yearOffset) { return std::chrono::year(2000 + yearOffset); }
}  // namespace

int determinaSiEsBisiesto(int yearOffset) { return yearOf(yearOffset).is_leap() ? 1 : 0; }

std::array<int, 12> vectorDeDiasQueTieneUnMes(int yearOffset) {
  using namespace std::chrono;
  std::array<int, 12> out{};
  // Asking for the last day lets the library settle February: offset 24 gives 29, offset 100 gives
  // 28.
  for (unsigned m = 1; m <= 12; ++m) out[m - 1] = int(unsigned((yearOf(yearOffset) / month(m) / last).day()));
  return out;
}

// A day past the month's end (or before its 1st) counts on into the next months.
long daysFromEpoch(int ano, int mes, int dia) {
  using namespace std::chrono;
  const sys_days first = year(ano) / month(unsigned(mes)) / 1;
  return (first + days(dia - 1)).time_since_epoch().count();
}

void dateFromDays(long dias, int& ano, int& mes, int& dia) {
  using namespace std::chrono;
  const year_month_day ymd{sys_days(days(dias))};
  ano = int(ymd.year());
  mes = int(unsigned(ymd.month()));
  dia = int(unsigned(ymd.day()));
}

MonthStart diaComienzoDelMes(int mes, int yearOffset) {
  using namespace std::chrono;
  // The ISO encoding makes Sunday 7 instead of 0. March of offset 24 starts on a Friday and gives
  // 5 and 31. The month also indexes the array, so it must be 1 to 12.
  const weekday w{sys_days(yearOf(yearOffset) / month(unsigned(mes)) / 1)};
  return MonthStart{int(w.iso_encoding()), vectorDeDiasQueTieneUnMes(yearOffset)[mes - 1]};
}

std::string nombreMes(int mes) {
  static const char* const kMonthNames[12] = {"Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                                              "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
  return mes >= 1 && mes <= 12 ? kMonthNames[mes - 1] : "";
}

Today fechaActual(const rt::LocalTime& now) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d%02d%02d", ((now.year % 100) + 100) % 100, now.month, now.day);
  return Today{now.day, now.month, now.year, buf};
}

bool comparacionDosFechas(int dia1, int month1, int year1, int dia2, int month2, int year2) {
  if (year1 != year2) return year1 < year2;
  if (month1 != month2) return month1 < month2;
  return dia1 <= dia2;
}

}  // namespace zelvo::fcalendario
