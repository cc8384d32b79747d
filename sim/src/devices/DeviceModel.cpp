#include "devices/DeviceModel.h"

#include <algorithm>
#include <cmath>

#include "text/LocalTime.h"
#include "text/NumberText.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

double targetInForce(const Device& d, const DeviceType& type, const Programme& programme, std::time_t t) {
  if (type.monthlyTarget) return d.manualTarget;
  if (type.offHoldsMinimum && d.mode == "OFF") return d.tempmin;
  if (d.mode == "ZELVO" && !d.calibrating) {
    const std::string code = type.programmeByCalref ? d.calref : "C";
    return programme.valueAt(code, LocalTime::weekdayFromMonday(t), LocalTime::quarterSlot(t), d.manualTarget);
  }
  return d.manualTarget;
}

}  // namespace

namespace DeviceModel {

// Ranges from 3 to 13 ºC.
double outdoorTemperature(std::time_t t) {
  // Coldest at 03:00, warmest at 15:00.
  return 8 + 5 * std::sin(2 * kPi * (LocalTime::hourOfDay(t) - 9) / 24);
}

// Depends on the time alone. At 21:00 it gives about 180 + 1500 = 1680 W, give or take up to 40 of
// ripple.
double meterCurve(std::time_t t) {
  const double h = LocalTime::hourOfDay(t);
  auto peak = [h](double at, double width, double height) {
    const double x = (h - at) / width;
    return height * std::exp(-x * x);
  };
  // Base load, breakfast, lunch and evening peaks, and a small ripple.
  const double ripple = 25 * std::sin(static_cast<double>(t) / 97.0) + 15 * std::sin(static_cast<double>(t) / 23.0);
  return std::max(0.0, 180 + peak(8, 1.0, 900) + peak(14, 1.2, 700) + peak(21, 1.6, 1500) + ripple);
}

void advance(Device& d, const Programme& programme, std::time_t deviceTime, double dt) {
  if (dt < 0) return;
  const DeviceType& type = d.kind();
  d.target = targetInForce(d, type, programme, deviceTime);
  type.advance(d, deviceTime, dt);
  d.energySinceSample += d.power * dt / 3600.0;
}

void report(Device& d, std::time_t realTime) {
  const DeviceType& type = d.kind();
  const double shown = NumberText::round(d.shownValue(), type.readingDecimals);
  if (shown > d.reportedValue)
    d.trend = 'S';
  else if (shown < d.reportedValue)
    d.trend = 'B';
  d.reportedValue = shown;
  d.lastReport = realTime;
  d.fecha = LocalTime::reportText(realTime);
  d.lastDataDate = LocalTime::minuteStamp(realTime + 120);

  std::string r;
  auto add = [&r](const std::string& field) {
    r += field;
    r += ',';
  };
  add(d.id);
  add(d.zone);
  add(NumberText::format(shown));
  add(NumberText::format(type.wholeTarget ? std::round(d.target) : d.target, 2));
  add(d.on ? "1" : "0");
  add(type.reportsPresence ? d.presence : "0");
  add(std::string(1, d.trend));
  add(d.fecha);
  add(d.mode);
  add(d.lastDataDate);
  add(type.reportsPower ? NumberText::format(d.power, 0) : std::string{});
  add(d.type);
  if (type.writeOwnFields) type.writeOwnFields(d, r);
  d.record = std::move(r);
}

}  // namespace DeviceModel
