#include "screens/device/DeviceFormat.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "core/Format.h"

namespace zelvo {

// For example, 20.05 becomes 2005 hundredths, split into "20" and ".05"; 20 leaves no rest and so
// no decimals.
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

bool isConnected(const rt::LocalTime& now, std::optional<double> lastDataDate) {
  // 5 March 2024 at 14:07 becomes 202403051407, a whole number a double holds exactly.
  const double stamp = double(now.year) * 1e8 + now.month * 1e6 + now.day * 1e4 + now.hour * 100 + now.minute;
  // The same minute still counts as connected; a missing date counts as 0 and so as disconnected.
  return !(stamp > lastDataDate.value_or(0));
}

std::string lastUpdateTime(const std::string& fecha) { return fecha.size() > 8 ? fecha.substr(8) : ""; }

// An opening of 35 gives 3.5, rounded to 4, so 6 slats. A value that is not finite counts as
// closed.
int slatCount(double opening) {
  // A reply may carry any number: clamped before it becomes a count.
  const double open = std::isfinite(opening) ? std::clamp(opening, 0.0, 100.0) : 0.0;
  return std::clamp(10 - clampedInt(roundHalfUp(open / 10)), 0, 10);
}

double applyStep(double base, double step, int decimals, double lo, double hi) {
  // Clamped last, so 95 + 10 ends at 100.
  return std::clamp(roundHalfUp(base + step, decimals), lo, hi);
}

MeterBar monthlyBar(double accumulatedKw, double monthlyTarget, float width) {
  MeterBar bar;
  // Written as a negation so that NaN also lands here, before the divisions.
  if (!(monthlyTarget > 0)) {
    bar.noTarget = true;
    bar.remainingWidth = width;
    return bar;
  }
  // With 150 of 600 on a 660 bar: 25% used, 165 points wide, its figure hidden because 25 is not
  // above 28, and 75% remaining.
  bar.usedPct = clampedInt(roundHalfUp(accumulatedKw * 100 / monthlyTarget));
  // Over the target the bar is full, while usedPct may pass 100: 700 of 600 gives 117.
  if (accumulatedKw > monthlyTarget) {
    bar.usedWidth = width;
    bar.remainingPct = 0;
  } else {
    bar.remainingPct = clampedInt(roundHalfUp((monthlyTarget - accumulatedKw) * 100 / monthlyTarget));
    bar.usedWidth = std::clamp(float(bar.usedPct) * width / 100, 0.0f, width);
  }
  bar.remainingWidth = width - bar.usedWidth;
  bar.showUsed = bar.usedPct > 28;
  bar.showRemaining = bar.remainingPct > 30;
  return bar;
}

std::optional<double> monthlyForecast(double accumulatedKw, const rt::LocalTime& now) {
  using namespace std::chrono;
  const year_month ym{year{now.year}, month{unsigned(now.month)}};
  const auto days = double(unsigned((ym / last).day()));
  const double elapsed = double(now.day - 1) + (now.hour * 3600.0 + now.minute * 60.0 + now.second) / 86400.0;
  if (elapsed < 1) return std::nullopt;
  return accumulatedKw / elapsed * days;
}

std::string instantText(double v) { return numberText(roundHalfUp(v, 1)); }

std::array<std::string, 2> loadingLine(int userFailed, bool pollingStopped, const std::string& user, bool awaitingNew) {
  // Checked first, so waiting for a new device hides the failure texts.
  if (awaitingNew) return {"  Cargando Vivienda....  " + user, "Esperando a que el nuevo dispositivo se conecte..."};
  if (userFailed == 1) return {"Problema Cargando datos ....", "Usuario o Contraseña Erroneos "};
  if (userFailed == 2 || pollingStopped) return {"Problema Cargando datos ....", "No hay datos Registrados"};
  return {"  Cargando Vivienda....  " + user, ""};
}

}  // namespace zelvo
