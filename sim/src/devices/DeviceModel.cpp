/*
 * Simulates the devices and turns their state into status records. advance() first settles the
 * target in force, then moves the device by one time step and adds the energy drawn; report()
 * rounds the result, compares it with the previous report for the trend and rebuilds the record.
 * The functions keep no state of their own: everything lives in the Device, so the caller must
 * serialise access to it.
 */
#include "devices/DeviceModel.h"

#include <algorithm>
#include <cmath>

#include "text/LocalTime.h"
#include "text/NumberText.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The order of the checks matters: OFF lowers only a thermostat to tempmin, while blinds in that
// mode keep their manual target. Calibrating blinds ignore the programme.
double targetInForce(const Device& d, const Programme& programme, std::time_t t) {
  if (d.isMeter()) return d.manualTarget;
  if (d.isThermostat() && d.mode == "OFF") return d.tempmin;
  if (d.mode == "ZELVO" && !d.calibrating) {
    const std::string code = d.isThermostat() ? d.calref : "C";
    return programme.valueAt(code, LocalTime::weekdayFromMonday(t), LocalTime::quarterSlot(t), d.manualTarget);
  }
  return d.manualTarget;
}

// Between the two thresholds the output keeps its state. Heating to 21 with a hysteresis of 0.5,
// it goes on at 20.5 and off at 21.
void advanceThermostat(Device& d, std::time_t t, double dt) {
  const bool heating = d.calref != "R";
  if (heating) {
    if (d.on && d.value >= d.target)
      d.on = false;
    else if (!d.on && d.value <= d.target - d.histe)
      d.on = true;
  } else {
    if (d.on && d.value <= d.target)
      d.on = false;
    else if (!d.on && d.value >= d.target + d.histe)
      d.on = true;
  }
  if (d.on) {
    const double step = DeviceModel::kHeatRate * dt;
    // The cap limits overshoot on long steps: 30 s adds 0.12, so 20.95 ends at 21.05 instead of
    // 21.07, and the next step switches off.
    d.value = heating ? std::min(d.value + step, d.target + 0.05) : std::max(d.value - step, d.target - 0.05);
  } else {
    const double outdoor = DeviceModel::outdoorTemperature(t);
    // Exponential decay, which can't overshoot the outdoor temperature however long dt is.
    d.value += (outdoor - d.value) * (1 - std::exp(-dt / DeviceModel::kDriftSeconds));
  }
  d.power = d.on ? DeviceModel::kHeaterWatts : 0;
  const double hour = LocalTime::hourOfDay(t);
  d.presence.assign(1, hour >= 7 && hour < 23 ? '1' : '0');
}

void advanceBlinds(Device& d, double dt) {
  const double goal = std::clamp(d.target, 0.0, 100.0);
  const double step = DeviceModel::kBlindsRate * dt;
  // Snapping to the goal within one step stops the blinds from swinging around it: a 3 s step is
  // 10 %, so 35 goes straight to 40.
  if (std::abs(goal - d.value) <= step) {
    d.value = goal;
    d.on = false;
  } else {
    d.value += goal > d.value ? step : -step;
    d.on = true;
  }
  d.power = d.on ? DeviceModel::kMotorWatts : 0;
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
  d.target = targetInForce(d, programme, deviceTime);
  if (d.isThermostat())
    advanceThermostat(d, deviceTime, dt);
  else if (d.isBlinds())
    advanceBlinds(d, dt);
  else {
    d.value = meterCurve(deviceTime);
    d.power = d.shownValue();
    d.on = true;
  }
  // Watts times seconds over 3600 gives Wh: 1500 W for 30 s adds 12.5.
  d.energySinceSample += d.power * dt / 3600.0;
}

void report(Device& d, std::time_t realTime) {
  const double shown = d.isThermostat() ? NumberText::round(d.value, 1)
                       : d.isBlinds()   ? std::round(d.value)
                                        : NumberText::round(d.shownValue(), 1);
  // Compares rounded values, so changes too small to show don't turn the trend; an equal value
  // keeps the last one.
  if (shown > d.reportedValue)
    d.trend = 'S';
  else if (shown < d.reportedValue)
    d.trend = 'B';
  d.reportedValue = shown;
  d.lastReport = realTime;
  d.fecha = LocalTime::reportText(realTime);
  d.lastDataDate = LocalTime::minuteStamp(realTime + 120);

  std::string r;
  // Fields are told apart by position alone, so an empty one still needs its comma: 12 for each
  // device, 11 more for a thermostat.
  auto add = [&r](const std::string& field) {
    r += field;
    r += ',';
  };
  add(d.id);
  add(d.zone);
  add(NumberText::format(shown));
  add(NumberText::format(d.isBlinds() ? std::round(d.target) : d.target, 2));
  add(d.on ? "1" : "0");
  add(d.isThermostat() ? d.presence : "0");
  add(std::string(1, d.trend));
  add(d.fecha);
  add(d.mode);
  add(d.lastDataDate);
  // A meter leaves this field empty: the app writes it right after the
  // monthly target, whose line then reads "300W/h".
  add(d.isMeter() ? std::string{} : NumberText::format(d.power, 0));
  add(d.type);
  if (d.isThermostat()) {
    add(NumberText::format(d.histe, 2));
    add(NumberText::format(d.tempmin, 2));
    add(NumberText::format(d.diferencial, 2));
    add(d.atenuar);
    for (const int c : d.colors) add(std::to_string(c));
    add(std::to_string(d.fondo));
    add(d.calref);
    add(d.keyLock);
  }
  d.record = std::move(r);
}

}  // namespace DeviceModel
