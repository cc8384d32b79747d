#include "screens/statistics/StatisticsRanges.h"

#include <cmath>
#include <cstdio>

#include "core/Format.h"
#include "screens/statistics/Fcalendario.h"

namespace zelvo {

rt::LocalTime diasAntes(const rt::LocalTime& now, int dias) {
  rt::LocalTime t = now;
  fcalendario::fechaDeDias(fcalendario::diasDesdeEpoca(now.year, now.month, now.day) - dias, t.year, t.month, t.day);
  t.weekday = ((now.weekday - 1 - dias) % 7 + 7) % 7 + 1;
  return t;
}

static std::string minuto(const rt::LocalTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute);
  return buf;
}

RangoFechas rangoRapido(const rt::LocalTime& now, int dias) {
  const std::string tail = dias == 1 ? "00" : "";
  return RangoFechas{minuto(diasAntes(now, dias)) + tail, minuto(now) + tail};
}

std::string ochoDigitos(int ano, int mes, int dia) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", ano, mes, dia);
  return buf;
}

std::string textoFechaInicial(const rt::LocalTime& now) {
  return std::to_string(now.year) + "/" + std::to_string(now.month) + "/" + std::to_string(now.day);
}

std::string selloDia(const std::string& fechaTexto, bool inicial, const rt::LocalTime& now) {
  return (inicial ? ochoDigitos(now.year, now.month, now.day) : fechaTexto) + "000000";
}

Reparto repartoEncendido(const std::string& segundosOn, const std::string& segundosOff) {
  const std::optional<double> on = parseNumber(segundosOn), off = parseNumber(segundosOff);
  if (!on || !off || *on < 0 || *off < 0 || *on + *off <= 0) return Reparto{};
  const double total = *on + *off;
  return Reparto{clampedInt(roundHalfUp(*on * 100 / total)), clampedInt(roundHalfUp(*off * 100 / total)), false};
}

}  // namespace zelvo
