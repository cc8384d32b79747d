#pragma once
// The device types the simulator plays, one row each: what the service serves
// for the type (its status, statistics and graph paths, how a status reply is
// framed, how its charts read), how a device of the type reports and behaves
// (its record fields, its step, what a publish-state record changes, its
// calibration words), what a new device starts with (id prefix, values,
// programme), which of its changes are push alerts, and the demo's devices
// of it. A type outside the table is refused where it comes in (the admin
// interface, the saved state); everything past those doors reads a row.
#include <array>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <string_view>

inline constexpr const char* kThermostat = "ZELVO";
inline constexpr const char* kBlinds = "PERSI";
inline constexpr const char* kMeter = "CONSU";
// A device put in set-up mode without a type is a thermostat.
inline constexpr const char* kSetupType = kThermostat;

struct Device;
struct Programme;

// The fields of a publish-state record (see PublishRecord.h), by position - 1.
using PublishFields = std::array<std::string, 16>;

// One device of the demo account.
struct DemoDevice {
  const char* zone;
  const char* mode;
  double target;
  std::optional<double> value;  // the reading it starts the week with, if not the type's
};

struct DeviceType {
  const char* code;      // the type as records and the types list name it
  const char* idPrefix;  // device ids: the prefix and six hex digits

  // Service paths and replies.
  const char* statusPath;
  bool statusFramed;  // the status reply opens with "#" and closes with StatusReplies::kClosing
  const char* statisticsPath;
  const char* graphPath;

  // A new device.
  double startValue;
  double startTarget;
  Programme (*programme)();  // the programme it starts with

  // Behaviour. `monthlyTarget`: its target is a monthly consumption target,
  // always in force (a meter: no modes); `offHoldsMinimum`: "OFF" holds the
  // anti-frost minimum; `programmeByCalref`: the programme of its "C"/"R"
  // setting is in force, else "C".
  bool monthlyTarget;
  bool offHoldsMinimum;
  bool programmeByCalref;
  void (*advance)(Device& d, std::time_t deviceTime, double dt);  // after the target in force is set
  // What a publish-state record's settings change in `next`; false refuses the record.
  bool (*applySettings)(const PublishFields& fields, Device& next);
  // A calibration word (cini, cbaj, csub, cfin, c0); false when the device cannot take it.
  bool (*calibrate)(Device& d, std::string_view word);

  // The status record: the reading's decimals, the target as a whole number,
  // whether it carries presence and the power drawn, and the type's own fields
  // after the type (nullptr: none). `zeroPoint`: the reading counts from the
  // zero point that "c0" sets.
  int readingDecimals;
  bool wholeTarget;
  bool reportsPresence;
  bool reportsPower;
  bool zeroPoint;
  void (*writeOwnFields)(const Device& d, std::string& record);

  // Statistics and charts. `switching`: on/off counts and times are its own
  // (else "0"); the chart's scale is fixed at `chartLow`/`chartHigh` where set;
  // `chartTarget`: the target line and the output's lane.
  int statisticsDecimals;
  bool switching;
  const char* chartTitle;
  const char* chartUnit;
  std::optional<double> chartLow;
  std::optional<double> chartHigh;
  bool chartTarget;

  // Push alerts: the text of one (nullptr: its changes are no news), and
  // whether switching on is news too (a blinds motor starting is not).
  std::string (*alertText)(const Device& d);
  bool alertOnStart;

  std::span<const DemoDevice> demo;
};

// Every type, in the order the demo seeds them.
std::span<const DeviceType> deviceTypes();
// The row of a type; nullptr for a type the simulator does not play.
const DeviceType* findDeviceType(std::string_view code);
// The row of a type known to be in the table (checked where it came in).
const DeviceType& deviceType(std::string_view code);
