#pragma once
// The publish-state records the app sends, one builder per order. Values taken
// from a status reply go as received; numbers the app computes go in their
// shortest form. Pure functions of their arguments.
#include <optional>
#include <string>

#include "core/Datos.h"

namespace zelvo {

// "MANUAL" → "SI", "ZELVO" → "NO", "OFF" → "OF"; absent for any other mode.
std::optional<std::string> modeCode(const std::string& modo);

// The wake-up: ",,".
std::string heatBeatRecord();

// ",SI," + whole part of `temperatura` (fraction dropped); ",NO,"; ",OF," +
// `tempmin`. Absent for a mode other than "MANUAL", "ZELVO" or "OFF".
std::optional<std::string> modeRecord(const std::string& mode, const Text& temperatura, const Text& tempmin);

// ",SI," + the target rounded to hundredths.
std::string targetRecord(double target);

// Field 6 of 8: five commas, `atenuar`, two commas.
std::string nightModeRecord(const Text& atenuar);

// "A," + zone + six commas.
std::string activationRecord(const std::string& zone);

// Field 15 of 15: fourteen commas, then `botonbloqueo`.
std::string lockRecord(const Text& botonbloqueo);

// The 16-field settings record; field 2 is the code of `modo`, empty for an
// unknown mode. For a blinds controller only field 2 is set.
std::string settingsRecord(const Datos& d);

// A calibration word alone ("cini", "cbaj", "csub", "cfin", "c0").
std::string calibrationRecord(const std::string& word);

// After a programme change: ",NO,,,,,,".
std::string programmeFollowUpRecord();

}  // namespace zelvo
