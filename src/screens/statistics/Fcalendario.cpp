#include "screens/statistics/Fcalendario.h"

#include <cstdio>

namespace zelvo::fcalendario {

int determinaSiEsBisiesto(int anoOffset) {
  const int y = 2000 + anoOffset;
  return (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)) ? 1 : 0;
}

std::array<int, 12> vectorDeDiasQueTieneUnMes(int anoOffset) {
  return {31, 28 + determinaSiEsBisiesto(anoOffset), 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
}

// The civil-date arithmetic of H. Hinnant's chrono algorithms, valid for any year.
long diasDesdeEpoca(int ano, int mes, int dia) {
  const long y = ano - (mes <= 2 ? 1 : 0);
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long doy = (153 * (mes + (mes > 2 ? -3 : 9)) + 2) / 5 + dia - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void fechaDeDias(long dias, int& ano, int& mes, int& dia) {
  const long z = dias + 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  dia = int(doy - (153 * mp + 2) / 5 + 1);
  mes = int(mp < 10 ? mp + 3 : mp - 9);
  ano = int(yoe + era * 400 + (mes <= 2 ? 1 : 0));
}

ComienzoMes diaComienzoDelMes(int mes, int anoOffset) {
  const long d = diasDesdeEpoca(2000 + anoOffset, mes, 1);
  // 1 January 1970 was a Thursday (4).
  const long w = ((d % 7) + 7 + 3) % 7;  // 0 Monday
  return ComienzoMes{int(w) + 1, vectorDeDiasQueTieneUnMes(anoOffset)[mes - 1]};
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
