/*
 * Splits a comma-separated record into text fields and applies them to a device in two stages.
 * parse() checks what holds for every device: the command, the mode word and that the target is a
 * number. applyTo() then branches on the kind, and the limits that depend on the device are tested
 * there. A refusal leaves the device as it was, because settings are built on a copy and
 * calibration tests before it writes.
 */
#include "devices/PublishRecord.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "text/NumberText.h"

namespace {

bool isCalibrationWord(std::string_view w) {
  return w == "cini" || w == "cbaj" || w == "csub" || w == "cfin" || w == "c0";
}

bool yesNo(const std::string& v) { return v == "SI" || v == "NO"; }

// The small margin keeps a value on the limit from being refused for a rounding error; the number
// is returned as parsed, not clamped.
std::optional<double> inRange(const std::string& v, double lo, double hi) {
  const auto n = NumberText::parse(v);
  if (!n || *n < lo - 1e-9 || *n > hi + 1e-9) return std::nullopt;
  return n;
}

}  // namespace

std::optional<PublishRecord> PublishRecord::parse(std::string_view recordText) {
  PublishRecord r;
  // A calibration word must be the whole record: "cini,," goes to the field loop and is refused as
  // an unknown command.
  if (recordText.find(',') == std::string_view::npos && isCalibrationWord(recordText)) {
    r.kind_ = Kind::Calibration;
    r.word_ = std::string(recordText);
    return r;
  }
  std::size_t count = 0;
  std::string_view rest = recordText;
  while (true) {
    if (count == r.fields_.size()) return std::nullopt;  // more than 16 fields
    const auto comma = rest.find(',');
    // With no comma left, substr takes the remainder, so the last field is stored before the loop
    // ends. Fields the record does not reach stay empty, which means unchanged.
    r.fields_[count++] = std::string(rest.substr(0, comma));
    if (comma == std::string_view::npos) break;
    rest = rest.substr(comma + 1);
  }
  const std::string& command = r.fields_[0];
  if (command == "A") {
    r.kind_ = Kind::Activation;
    r.zone_ = r.fields_[1].empty() ? "Nuevo" : r.fields_[1];
    return r;
  }
  if (!command.empty()) return std::nullopt;
  const std::string& mode = r.fields_[1];
  if (!mode.empty() && mode != "SI" && mode != "NO" && mode != "OF") return std::nullopt;
  // applySettings() dereferences the parsed target of blinds and meters without testing it, and
  // relies on this check.
  if (!r.fields_[2].empty() && !NumberText::parse(r.fields_[2])) return std::nullopt;
  return r;
}

bool PublishRecord::applyTo(Device& d) const {
  switch (kind_) {
    case Kind::Calibration:
      return applyCalibration(d);
    case Kind::Activation:
      return true;  // the service acts on it, not the device
    case Kind::Settings:
      return applySettings(d);
  }
  return false;
}

bool PublishRecord::applyCalibration(Device& d) const {
  if (word_ == "c0") {
    if (!d.isMeter()) return false;
    // The present reading becomes the zero offset.
    d.zeroOffset = d.value;
    d.power = 0;
    return true;
  }
  if (!d.isBlinds()) return false;
  if (word_ == "cini") {
    d.calibrating = true;
    // cini is accepted at any time, so sending it again during a calibration starts over towards
    // fully open.
    d.manualTarget = 100;
  } else if (!d.calibrating) {
    return false;  // cbaj, csub and cfin belong to a calibration under way
  } else if (word_ == "cbaj") {
    d.manualTarget = 0;
  } else if (word_ == "csub") {
    d.manualTarget = 100;
  } else {  // cfin: the blind stays where calibration left it
    d.calibrating = false;
    // The held position is rounded to a whole percentage: 39.6 becomes 40.
    d.manualTarget = std::round(d.value);
  }
  d.target = d.manualTarget;
  return true;
}

bool PublishRecord::applySettings(Device& d) const {
  const std::string& mode = fields_[1];
  const std::string& target = fields_[2];
  // Every change goes to this copy, so a field refused late cannot leave earlier ones applied.
  Device next = d;
  // The target of an "OF" or "NO" record is the value the app shows for that
  // mode (the minimum, the programme); only manual mode keeps it.
  const bool targetIsManual = mode.empty() || mode == "SI";
  if (d.isThermostat()) {
    if (!mode.empty()) next.mode = mode == "SI" ? "MANUAL" : mode == "NO" ? "ZELVO" : "OFF";
    if (!target.empty() && targetIsManual) {
      const auto v = inRange(target, -10, 50);
      if (!v) return false;
      next.manualTarget = *v;
    }
    // Returns true for an empty field and leaves out untouched; false means a value was present
    // but unreadable or out of range. Positions count from 0 here, one less than in the header's
    // list.
    auto number = [&](int pos, double lo, double hi, double& out) {
      if (fields_[pos].empty()) return true;
      const auto v = inRange(fields_[pos], lo, hi);
      if (v) out = *v;
      return v.has_value();
    };
    double fondo = next.fondo;
    std::array<double, 4> colors{};
    // Colours and theme pass through doubles because number() writes doubles; they start from the
    // current values so that empty fields keep them.
    for (int i = 0; i < 4; ++i) colors[i] = next.colors[i];
    if (!number(3, 0, 3, next.histe) || !number(4, 0, 20, next.tempmin) || !number(7, -5, 5, next.diferencial) ||
        !number(8, 1, 10, colors[0]) || !number(9, 1, 10, colors[1]) || !number(10, 1, 10, colors[2]) ||
        !number(11, 1, 10, colors[3]) || !number(12, 1, 4, fondo))
      return false;
    // The cast drops any fraction, so a colour of 3.7 is stored as 3.
    for (int i = 0; i < 4; ++i) next.colors[i] = static_cast<int>(colors[i]);
    next.fondo = static_cast<int>(fondo);
    if (!fields_[5].empty()) {
      if (!yesNo(fields_[5])) return false;
      next.atenuar = fields_[5];
    }
    if (!fields_[13].empty()) {
      if (fields_[13] != "C" && fields_[13] != "R") return false;
      next.calref = fields_[13];
    }
    if (!fields_[14].empty()) {
      if (!yesNo(fields_[14])) return false;
      next.keyLock = fields_[14];
    }
  } else if (d.isBlinds()) {
    // A blinds controller has no "off": "OF" leaves it semi-automatic,
    // holding its target. Thermostat settings fields mean nothing to it.
    if (!mode.empty()) next.mode = mode == "SI" ? "MANUAL" : mode == "NO" ? "ZELVO" : "SEMI";
    // Blinds clamp where a thermostat refuses: 120 becomes 100 and -5 becomes 0.
    if (!target.empty() && targetIsManual) next.manualTarget = std::clamp(*NumberText::parse(target), 0.0, 100.0);
  } else {
    // A meter has no modes; a target is its monthly consumption target.
    if (!target.empty()) {
      // The mode is not looked at for a meter, so its target is taken even from an "OF" or "NO"
      // record.
      const double v = *NumberText::parse(target);
      if (v < 0) return false;
      next.manualTarget = v;
    }
  }
  // The only write to the caller's device, reached once every field has passed.
  d = std::move(next);
  return true;
}
