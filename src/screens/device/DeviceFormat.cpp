#include "screens/device/DeviceFormat.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "core/Format.h"

namespace zelvo {

SplitValue splitHundredths(double v) {
  // Work in whole hundredths so that 20.05 cannot come out as 20 and 4.999….
  const double hundredths = roundHalfUp(v * 100);
  const double whole = std::floor(hundredths / 100);
  const int rest = clampedInt(hundredths - whole * 100);
  SplitValue out;
  out.whole = numberText(whole);
  if (rest != 0) {
    char buf[8];
    std::snprintf(buf, sizeof buf, ".%02d", rest);
    out.decimals = buf;
  }
  return out;
}

bool conectado(const rt::LocalTime& now, std::optional<double> fechaUltDatos) {
  const double stamp = double(now.year) * 1e8 + now.month * 1e6 + now.day * 1e4 + now.hour * 100 + now.minute;
  return !(stamp > fechaUltDatos.value_or(0));
}

std::string horaUltimaActualizacion(const std::string& fecha) { return fecha.size() > 8 ? fecha.substr(8) : ""; }

int laminas(double opening) {
  // A reply may carry any number: clamped before it becomes a count.
  const double open = std::isfinite(opening) ? std::clamp(opening, 0.0, 100.0) : 0.0;
  return std::clamp(10 - clampedInt(roundHalfUp(open / 10)), 0, 10);
}

double aplicarPaso(double base, double step, int decimals, double lo, double hi) {
  return std::clamp(roundHalfUp(base + step, decimals), lo, hi);
}

MeterBar barraMensual(double acumulado, double objetivo, float width) {
  MeterBar bar;
  if (!(objetivo > 0)) {
    bar.sinObjetivo = true;
    bar.remainingWidth = width;
    return bar;
  }
  bar.usedPct = clampedInt(roundHalfUp(acumulado * 100 / objetivo));
  if (acumulado > objetivo) {
    bar.usedWidth = width;
    bar.remainingPct = 0;
  } else {
    bar.remainingPct = clampedInt(roundHalfUp((objetivo - acumulado) * 100 / objetivo));
    bar.usedWidth = std::clamp(float(bar.usedPct) * width / 100, 0.0f, width);
  }
  bar.remainingWidth = width - bar.usedWidth;
  bar.showUsed = bar.usedPct > 28;
  bar.showRemaining = bar.remainingPct > 30;
  return bar;
}

double previsionMensual(double acumulado, const rt::LocalTime& now) {
  using namespace std::chrono;
  const year_month ym{year{now.year}, month{unsigned(now.month)}};
  const auto days = double(unsigned((ym / last).day()));
  const double elapsed = double(now.day - 1) + (now.hour * 3600.0 + now.minute * 60.0 + now.second) / 86400.0;
  return acumulado / std::max(elapsed, 1.0) * days;
}

std::string consumoInstantaneo(double v) { return numberText(roundHalfUp(v, 1)); }

std::array<std::string, 2> lineaCarga(int falloUser, bool pollingStopped, const std::string& user,
                                      bool esperandoNuevo) {
  if (esperandoNuevo) return {"  Cargando Vivienda....  " + user, "Esperando a que el nuevo dispositivo se conecte..."};
  if (falloUser == 1) return {"Problema Cargando datos ....", "Usuario o Contraseña Erroneos "};
  if (falloUser == 2 || pollingStopped) return {"Problema Cargando datos ....", "No hay datos Registrados"};
  return {"  Cargando Vivienda....  " + user, ""};
}

}  // namespace zelvo
