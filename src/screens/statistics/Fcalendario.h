#pragma once
// `fcalendario`: the date functions of the calendar picker. Years are given as
// their offset from 2000 (24 is 2024, -1 is 1999, 100 is 2100) and follow the
// Gregorian rule for every year, so that navigation past 2099 or before 2000
// still shows true grids. Weekdays run 1 (Monday) to 7 (Sunday); months 1 to 12.
#include <array>
#include <string>

#include "runtime/WallClock.h"

namespace zelvo::fcalendario {

// The years the picker can show: four digits, so a picked day is always eight.
inline constexpr int kPrimerAno = 1, kUltimoAno = 9999;

int determinaSiEsBisiesto(int anoOffset);  // 1 leap year, else 0
std::array<int, 12> vectorDeDiasQueTieneUnMes(int anoOffset);

struct ComienzoMes {
  int diaSemana;  // weekday of the 1st
  int dias;       // length of the month
};
ComienzoMes diaComienzoDelMes(int mes, int anoOffset);

std::string nombreMes(int mes);  // "Enero" … "Diciembre"; "" outside 1 to 12

struct Hoy {
  int dia, mes, ano;  // ano: the whole year
  std::string texto;  // "%y%m%d", six characters
};
Hoy fechaActual(const rt::LocalTime& now);

// True when the first date is the same as or earlier than the second.
bool comparacionDosFechas(int dia1, int mes1, int ano1, int dia2, int mes2, int ano2);

// Days from 1 January 1970 to the given date (proleptic Gregorian), and back;
// through <chrono>.
long diasDesdeEpoca(int ano, int mes, int dia);
void fechaDeDias(long dias, int& ano, int& mes, int& dia);

}  // namespace zelvo::fcalendario
