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
inline constexpr int kFirstYear = 1, kLastYear = 9999;

int determinaSiEsBisiesto(int yearOffset);  // 1 leap year, else 0
std::array<int, 12> vectorDeDiasQueTieneUnMes(int yearOffset);

struct MonthStart {
  int firstWeekday;  // weekday of the 1st
  int dias;          // length of the month
};
MonthStart diaComienzoDelMes(int mes, int yearOffset);

std::string nombreMes(int mes);  // "Enero" … "Diciembre"; "" outside 1 to 12

struct Today {
  int dia, mes, ano;  // ano: the whole year
  std::string texto;  // "%y%m%d", six characters
};
Today fechaActual(const rt::LocalTime& now);

// True when the first date is the same as or earlier than the second.
bool comparacionDosFechas(int dia1, int month1, int year1, int dia2, int month2, int year2);

// Days from 1 January 1970 to the given date (proleptic Gregorian), and back;
// through <chrono>.
long daysFromEpoch(int ano, int mes, int dia);
void dateFromDays(long dias, int& ano, int& mes, int& dia);

}  // namespace zelvo::fcalendario
