#pragma once
// How the device screens turn status values into what they draw: the three-text
// temperature form, the connection state, the blinds slats, the step arithmetic,
// the meter's monthly bar, its forecast and instantaneous digits, and the loading line. Pure
// functions, so each rule can be checked as a table.
#include <array>
#include <optional>
#include <string>

#include "runtime/WallClock.h"

namespace zelvo {

// A value rounded to hundredths as the screens draw it: whole degrees, then "º",
// then ".dd" unless the hundredths are 00 (`decimals` is then empty).
struct SplitValue {
  std::string whole;
  std::string decimals;  // ".50", ".05" or ""
};
SplitValue splitHundredths(double v);

// Connected while the local time, written YYYYMMDDhhmm and read as a number, is not
// greater than `lastDataDate`.
bool isConnected(const rt::LocalTime& now, std::optional<double> lastDataDate);

// The time of the last update: `fecha` from its ninth character on.
std::string lastUpdateTime(const std::string& fecha);

// Slats drawn over a window open `opening` percent: 10 minus opening / 10 rounded
// half up, kept within 0 to 10.
int slatCount(double opening);

// A target step: `base` + `step`, rounded half up to `decimals`, kept within
// [lo, hi].
double applyStep(double base, double step, int decimals, double lo, double hi);

// The monthly bar of the meter, `width` points wide. With no target (0 or less)
// there are no percentages: the bar is all remaining and reads "Sin objetivo".
struct MeterBar {
  bool noTarget = false;
  float usedWidth = 0, remainingWidth = 0;
  int usedPct = 0, remainingPct = 0;
  bool showUsed = false, showRemaining = false;  // percentages printed in their part
};
MeterBar monthlyBar(double accumulatedKw, double monthlyTarget, float width = 660);

// The month's consumption at its end, at the pace so far: `accumulatedKw` divided by the
// days elapsed since the month began at local midnight of day 1 (fractional), times the
// days of the month. None before a full day has passed: the first hours say little
// of the month's pace.
std::optional<double> monthlyForecast(double accumulatedKw, const rt::LocalTime& now);

// Instantaneous consumption rounded to tenths, a whole value without decimals.
std::string instantText(double v);

// The loading line's two texts by `fallo_user`; once polling has stopped without
// data the screen says that no data is registered rather than that it is loading;
// while a device registered just now may still join, it says that it waits for it.
std::array<std::string, 2> loadingLine(int userFailed, bool pollingStopped, const std::string& user,
                                       bool awaitingNew = false);

}  // namespace zelvo
