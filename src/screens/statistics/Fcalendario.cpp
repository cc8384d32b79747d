#include "screens/statistics/Fcalendario.h"

#include <chrono>
#include <cstdio>

namespace zelvo::fcalendario {

namespace {
std::chrono::year anoDe(int anoOffset) { return std::chrono::year(2000 + anoOffset); }
}  // namespace

int determinaSiEsBisiesto(int anoOffset) { return anoDe(anoOffset).is_leap() ? 1 : 0; }

std::array<int, 12> vectorDeDiasQueTieneUnMes(int anoOffset) {
  using namespace std::chrono;
  std::array<int, 12> out{};
  for (unsigned m = 1; m <= 12; ++m) out[m - 1] = int(unsigned((anoDe(anoOffset) / month(m) / last).day()));
  return out;
}

// A day past the month's end (or before its 1st) counts on into the next months.
long diasDesdeEpoca(int ano, int mes, int dia) {
  using namespace std::chrono;
  const sys_days first = year(ano) / month(unsigned(mes)) / 1;
  return (first + days(dia - 1)).time_since_epoch().count();
}

void fechaDeDias(long dias, int& ano, int& mes, int& dia) {
  using namespace std::chrono;
  const year_month_day ymd{sys_days(days(dias))};
  ano = int(ymd.year());
  mes = int(unsigned(ymd.month()));
  dia = int(unsigned(ymd.day()));
}

ComienzoMes diaComienzoDelMes(int mes, int anoOffset) {
  using namespace std::chrono;
  const weekday w{sys_days(anoDe(anoOffset) / month(unsigned(mes)) / 1)};
  return ComienzoMes{int(w.iso_encoding()), vectorDeDiasQueTieneUnMes(anoOffset)[mes - 1]};
}

std::string nombreMes(int mes) {
  static const char* const kNombres[12] = {"Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                                           "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
  return mes >= 1 && mes <= 12 ? kNombres[mes - 1] : "";
}

Hoy fechaActual(const rt::LocalTime& now) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d%02d%02d", ((now.year % 100) + 100) % 100, now.month, now.day);
  return Hoy{now.day, now.month, now.year, buf};
}

bool comparacionDosFechas(int dia1, int mes1, int ano1, int dia2, int mes2, int ano2) {
  if (ano1 != ano2) return ano1 < ano2;
  if (mes1 != mes2) return mes1 < mes2;
  return dia1 <= dia2;
}

}  // namespace zelvo::fcalendario
