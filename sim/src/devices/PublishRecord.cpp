/*
 * Turns record text into a typed record in parse, then applyTo hands it to the functions of the
 * device's type. Parsing checks only the form; whether a value is in range or a word fits the
 * device is decided on applying.
 */
#include "devices/PublishRecord.h"

#include <optional>

#include "text/NumberText.h"

namespace {

bool isCalibrationWord(std::string_view w) {
  return w == "cini" || w == "cbaj" || w == "csub" || w == "cfin" || w == "c0";
}

}  // namespace

std::optional<PublishRecord> PublishRecord::parse(std::string_view recordText) {
  PublishRecord r;
  // A calibration word counts only as the whole text: "cini,SI" is split into fields and then
  // refused for its first one.
  if (recordText.find(',') == std::string_view::npos && isCalibrationWord(recordText)) {
    r.kind_ = Kind::Calibration;
    r.word_ = std::string(recordText);
    return r;
  }
  std::size_t count = 0;
  std::string_view rest = recordText;
  while (true) {
    // Checked before storing, so 15 commas (16 fields) pass and a 16th comma is refused.
    if (count == r.fields_.size()) return std::nullopt;  // more than 16 fields
    const auto comma = rest.find(',');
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

bool PublishRecord::applyCalibration(Device& d) const { return d.kind().calibrate(d, word_); }

bool PublishRecord::applySettings(Device& d) const {
  // The type's function works on a copy, so a refusal after some fields were set leaves `d`
  // untouched.
  Device next = d;
  if (!d.kind().applySettings(fields_, next)) return false;
  d = std::move(next);
  return true;
}
