#pragma once
// A publish-state record, read field by field: position 1 a command ("A" for
// automatic activation, or a calibration word that is the whole record),
// 2 the mode code (SI/NO/OF) or, after "A", the zone, 3 the target, 4 the
// hysteresis, 5 the anti-frost minimum, 6 night mode, 8 the differential,
// 9-12 display colours, 13 the theme, 14 heating/cooling, 15 button lock;
// 7 and 16 are always empty. An empty field leaves that value unchanged.
// A record with a value out of its range is refused as a whole.
#include <optional>
#include <string>
#include <string_view>

#include "devices/Device.h"

class PublishRecord {
 public:
  enum class Kind { Settings, Activation, Calibration };

  static std::optional<PublishRecord> parse(std::string_view recordText);

  Kind kind() const { return kind_; }
  const std::string& zone() const { return zone_; }
  const std::string& word() const { return word_; }

  // Applies the record to the device; false when the device cannot take it
  // (a calibration word meant for another kind of device, a thermostat
  // setting out of range). Nothing is changed then.
  bool applyTo(Device& d) const;

 private:
  bool applySettings(Device& d) const;
  bool applyCalibration(Device& d) const;

  Kind kind_ = Kind::Settings;
  std::string zone_;
  std::string word_;
  PublishFields fields_;
};
