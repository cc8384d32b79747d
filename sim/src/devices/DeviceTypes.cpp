#include "devices/DeviceTypes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "devices/Device.h"
#include "devices/DeviceModel.h"
#include "devices/Programme.h"
#include "text/LocalTime.h"
#include "text/NumberText.h"

namespace {

bool yesNo(const std::string& v) { return v == "SI" || v == "NO"; }

std::optional<double> inRange(const std::string& v, double lo, double hi) {
  const auto n = NumberText::parse(v);
  if (!n || *n < lo - 1e-9 || *n > hi + 1e-9) return std::nullopt;
  return n;
}

// Builds a day from (slot, profile) breakpoints: each profile holds from its
// slot to the next breakpoint.
std::string day(std::initializer_list<std::pair<int, char>> breaks) {
  std::string out(96, '0');
  auto it = breaks.begin();
  while (it != breaks.end()) {
    const auto next = std::next(it);
    const int end = next == breaks.end() ? 96 : next->first;
    for (int k = it->first; k < end; ++k) out[k] = it->second;
    it = next;
  }
  return out;
}

// The target of an "OF" or "NO" record is the value the app shows for that
// mode (the minimum, the programme); only manual mode keeps it.
bool targetIsManual(const PublishFields& f) { return f[1].empty() || f[1] == "SI"; }

bool noCalibration(Device&, std::string_view) { return false; }

namespace thermostat {

Programme programme() {
  // Night, comfort at breakfast, eco at work, comfort in the evening.
  const std::string work = day({{0, '2'}, {26, '1'}, {34, '0'}, {68, '1'}, {90, '2'}});
  const std::string rest = day({{0, '2'}, {34, '3'}, {92, '2'}});
  Programme p;
  p.weeks["C"] = Programme::Week{work, work, work, work, work, rest, rest};
  p.weeks["R"] = Programme::flatWeek('3');
  p.profiles = {"17", "21", "16", "20", "18", "19", "22", "23", "15", "24"};
  return p;
}

// The output switches on below target - hysteresis and off at the target
// (mirrored when cooling); the room warms toward the target while on and
// drifts toward the outdoor temperature while off.
void advance(Device& d, std::time_t t, double dt) {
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
    d.value = heating ? std::min(d.value + step, d.target + 0.05) : std::max(d.value - step, d.target - 0.05);
  } else {
    const double outdoor = DeviceModel::outdoorTemperature(t);
    d.value += (outdoor - d.value) * (1 - std::exp(-dt / DeviceModel::kDriftSeconds));
  }
  d.power = d.on ? DeviceModel::kHeaterWatts : 0;
  const double hour = LocalTime::hourOfDay(t);
  d.presence.assign(1, hour >= 7 && hour < 23 ? '1' : '0');
}

bool applySettings(const PublishFields& f, Device& next) {
  const std::string& mode = f[1];
  if (!mode.empty()) next.mode = mode == "SI" ? "MANUAL" : mode == "NO" ? "ZELVO" : "OFF";
  if (!f[2].empty() && targetIsManual(f)) {
    const auto v = inRange(f[2], -10, 50);
    if (!v) return false;
    next.manualTarget = *v;
  }
  auto number = [&](int pos, double lo, double hi, double& out) {
    if (f[pos].empty()) return true;
    const auto v = inRange(f[pos], lo, hi);
    if (v) out = *v;
    return v.has_value();
  };
  double fondo = next.fondo;
  std::array<double, 4> colors{};
  for (int i = 0; i < 4; ++i) colors[i] = next.colors[i];
  if (!number(3, 0, 3, next.histe) || !number(4, 0, 20, next.tempmin) || !number(7, -5, 5, next.diferencial) ||
      !number(8, 1, 10, colors[0]) || !number(9, 1, 10, colors[1]) || !number(10, 1, 10, colors[2]) ||
      !number(11, 1, 10, colors[3]) || !number(12, 1, 4, fondo))
    return false;
  for (int i = 0; i < 4; ++i) next.colors[i] = static_cast<int>(colors[i]);
  next.fondo = static_cast<int>(fondo);
  if (!f[5].empty()) {
    if (!yesNo(f[5])) return false;
    next.atenuar = f[5];
  }
  if (!f[13].empty()) {
    if (f[13] != "C" && f[13] != "R") return false;
    next.calref = f[13];
  }
  if (!f[14].empty()) {
    if (!yesNo(f[14])) return false;
    next.keyLock = f[14];
  }
  return true;
}

void writeOwnFields(const Device& d, std::string& r) {
  auto add = [&r](const std::string& field) {
    r += field;
    r += ',';
  };
  add(NumberText::format(d.histe, 2));
  add(NumberText::format(d.tempmin, 2));
  add(NumberText::format(d.diferencial, 2));
  add(d.atenuar);
  for (const int c : d.colors) add(std::to_string(c));
  add(std::to_string(d.fondo));
  add(d.calref);
  add(d.keyLock);
}

std::string alertText(const Device& d) {
  const std::string zone = d.zone.empty() ? "Termostato" : d.zone;
  const std::string what = d.calref == "R" ? "refrigeración" : "calefacción";
  return zone + ": " + what + (d.on ? " encendida" : " apagada");
}

constexpr DemoDevice kDemo[] = {{.zone = "Salón", .mode = "ZELVO", .target = 21, .value = 18},
                                {.zone = "Dormitorio", .mode = "MANUAL", .target = 21.5, .value = 18}};

}  // namespace thermostat

namespace blinds {

Programme programme() {
  // Closed at night, open in the morning, part open in the afternoon.
  const std::string work = day({{0, '0'}, {30, '1'}, {60, '3'}, {86, '0'}});
  const std::string rest = day({{0, '0'}, {38, '1'}, {64, '3'}, {90, '0'}});
  const Programme::Week w{work, work, work, work, work, rest, rest};
  Programme p;
  p.weeks["C"] = w;
  p.weeks["R"] = w;
  p.profiles = {"0", "100", "20", "70", "50", "30", "40", "60", "80", "90"};
  return p;
}

// The opening moves toward its target at a steady speed.
void advance(Device& d, std::time_t, double dt) {
  const double goal = std::clamp(d.target, 0.0, 100.0);
  const double step = DeviceModel::kBlindsRate * dt;
  if (std::abs(goal - d.value) <= step) {
    d.value = goal;
    d.on = false;
  } else {
    d.value += goal > d.value ? step : -step;
    d.on = true;
  }
  d.power = d.on ? DeviceModel::kMotorWatts : 0;
}

// A blinds controller has no "off": "OF" leaves it semi-automatic, holding its
// target. Thermostat settings fields mean nothing to it.
bool applySettings(const PublishFields& f, Device& next) {
  const std::string& mode = f[1];
  if (!mode.empty()) next.mode = mode == "SI" ? "MANUAL" : mode == "NO" ? "ZELVO" : "SEMI";
  if (!f[2].empty() && targetIsManual(f)) next.manualTarget = std::clamp(*NumberText::parse(f[2]), 0.0, 100.0);
  return true;
}

bool calibrate(Device& d, std::string_view word) {
  if (word == "cini") {
    d.calibrating = true;
    d.manualTarget = 100;
  } else if (word != "cbaj" && word != "csub" && word != "cfin") {
    return false;
  } else if (!d.calibrating) {
    return false;  // cbaj, csub and cfin belong to a calibration under way
  } else if (word == "cbaj") {
    d.manualTarget = 0;
  } else if (word == "csub") {
    d.manualTarget = 100;
  } else {  // cfin: the blind stays where calibration left it
    d.calibrating = false;
    d.manualTarget = std::round(d.value);
  }
  d.target = d.manualTarget;
  return true;
}

std::string alertText(const Device& d) {
  const std::string zone = d.zone.empty() ? "Persiana" : d.zone;
  return zone + ": persiana al " + std::to_string(static_cast<int>(std::lround(d.value))) + "%";
}

constexpr DemoDevice kDemo[] = {{.zone = "Salón", .mode = "ZELVO", .target = 0, .value = std::nullopt},
                                {.zone = "Dormitorio", .mode = "MANUAL", .target = 40, .value = std::nullopt}};

}  // namespace blinds

namespace meter {

Programme programme() {
  Programme p;
  p.weeks["C"] = Programme::flatWeek('0');
  p.weeks["R"] = Programme::flatWeek('0');
  p.profiles = {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0"};
  return p;
}

// The draw follows a daily curve.
void advance(Device& d, std::time_t t, double) {
  d.value = DeviceModel::meterCurve(t);
  d.power = d.shownValue();
  d.on = true;
}

// A meter has no modes; a target is its monthly consumption target.
bool applySettings(const PublishFields& f, Device& next) {
  if (f[2].empty()) return true;
  const double v = *NumberText::parse(f[2]);
  if (v < 0) return false;
  next.manualTarget = v;
  return true;
}

// "c0" takes the reading now as its zero point.
bool calibrate(Device& d, std::string_view word) {
  if (word != "c0") return false;
  d.zeroOffset = d.value;
  d.power = 0;
  return true;
}

constexpr DemoDevice kDemo[] = {{.zone = "Casa", .mode = "MANUAL", .target = 300, .value = std::nullopt}};

}  // namespace meter

const DeviceType kTypes[] = {
    {.code = kThermostat,
     .idPrefix = "ZV",
     .statusPath = "/zelvo/php/datos_to_app_zelvohiste.php",
     .statusFramed = true,
     .statisticsPath = "/zelvo/estadisticas/datos_estadisticas_hash_consu.php/",
     .graphPath = "/grafica5/",
     .startValue = 19,
     .startTarget = 21,
     .programme = thermostat::programme,
     .monthlyTarget = false,
     .offHoldsMinimum = true,
     .programmeByCalref = true,
     .advance = thermostat::advance,
     .applySettings = thermostat::applySettings,
     .calibrate = noCalibration,
     .readingDecimals = 1,
     .wholeTarget = false,
     .reportsPresence = true,
     .reportsPower = true,
     .zeroPoint = false,
     .writeOwnFields = thermostat::writeOwnFields,
     .statisticsDecimals = 1,
     .switching = true,
     .chartTitle = "Temperatura",
     .chartUnit = "ºC",
     .chartLow = std::nullopt,
     .chartHigh = std::nullopt,
     .chartTarget = true,
     .alertText = thermostat::alertText,
     .alertOnStart = true,
     .demo = thermostat::kDemo},
    {.code = kBlinds,
     .idPrefix = "PS",
     .statusPath = "/zelvo/php/datos_to_app_persi.php",
     .statusFramed = false,
     .statisticsPath = "/zelvo/estadisticas/datos_estadisticas_persi.php/",
     .graphPath = "/grafica5/graficapersi.php",
     .startValue = 0,
     .startTarget = 0,
     .programme = blinds::programme,
     .monthlyTarget = false,
     .offHoldsMinimum = false,
     .programmeByCalref = false,
     .advance = blinds::advance,
     .applySettings = blinds::applySettings,
     .calibrate = blinds::calibrate,
     .readingDecimals = 0,
     .wholeTarget = true,
     .reportsPresence = false,
     .reportsPower = true,
     .zeroPoint = false,
     .writeOwnFields = nullptr,
     .statisticsDecimals = 0,
     .switching = false,
     .chartTitle = "Apertura",
     .chartUnit = "%",
     .chartLow = 0,
     .chartHigh = 100,
     .chartTarget = false,
     .alertText = blinds::alertText,
     .alertOnStart = false,
     .demo = blinds::kDemo},
    // A meter leaves its power field empty: the app writes it right after the
    // monthly target, whose line then reads "300W/h".
    {.code = kMeter,
     .idPrefix = "CS",
     .statusPath = "/zelvo/php/datos_to_app_medidor.php",
     .statusFramed = false,
     .statisticsPath = "/zelvo/estadisticas/datos_estadisticas_consu.php/",
     .graphPath = "/grafica5/graficaconsu.php",
     .startValue = 20,
     .startTarget = 300,
     .programme = meter::programme,
     .monthlyTarget = true,
     .offHoldsMinimum = false,
     .programmeByCalref = false,
     .advance = meter::advance,
     .applySettings = meter::applySettings,
     .calibrate = meter::calibrate,
     .readingDecimals = 1,
     .wholeTarget = false,
     .reportsPresence = false,
     .reportsPower = false,
     .zeroPoint = true,
     .writeOwnFields = nullptr,
     .statisticsDecimals = 0,
     .switching = false,
     .chartTitle = "Consumo",
     .chartUnit = "W",
     .chartLow = 0,
     .chartHigh = std::nullopt,
     .chartTarget = false,
     .alertText = nullptr,
     .alertOnStart = false,
     .demo = meter::kDemo},
};

}  // namespace

std::span<const DeviceType> deviceTypes() { return kTypes; }

const DeviceType* findDeviceType(std::string_view code) {
  for (const DeviceType& t : kTypes)
    if (code == t.code) return &t;
  return nullptr;
}

const DeviceType& deviceType(std::string_view code) {
  const DeviceType* t = findDeviceType(code);
  if (!t) {
    // Types are checked where they come in; another one here is a fault of the simulator.
    std::fprintf(stderr, "zelvo-sim: device type \"%.*s\" is not in the table\n", static_cast<int>(code.size()),
                 code.data());
    std::abort();
  }
  return *t;
}
