#pragma once
// The editors' rules without drawing: the four time fields of a period with their
// wrap-around, the period a day-view bar opens with, whether a period can be sent,
// the profile selection arrows and the four value buttons of each device kind.
#include <string>

#include "core/Datos.h"
#include "core/DeviceTable.h"

namespace zelvo {

// Start 0-23 : 00/15/30/45, end 0-24 : 00/15/30/45 (24 only with 00), profile 0-9.
struct Period {
  int startHour = 0;
  int startMinute = 0;
  int endHour = 0;
  int endMinute = 0;
  int profile = 0;
  bool operator==(const Period&) const = default;
};

enum class TimeField { StartHour, StartMinute, EndHour, EndMinute };

void stepFieldUp(Period& p, TimeField timeField);
void stepFieldDown(Period& p, TimeField timeField);

// 9 wraps to 0 going up, 0 to 9 going down.
int nextProfile(int profile);
int previousProfile(int profile);

// The period of a bar over characters `first` to `last` (from 1): a bar ending on
// character 96 ends at 24:00.
Period periodOfSegment(int first, int last, int profile);

// The start lies before the end.
bool isValidPeriod(const Period& p);

// Which step rules the profile editor follows.

// By "ult_ventana" ("principal", "persi"); for any other screen shown last, by the
// selected device's type ("PERSI" blinds, anything else a thermostat).
ProfileKind profileKindOf(const Text& lastScreen, const Text& deviceCode);

enum class ValueButton { FineDown, Down, Up, FineUp };

// The value after one press, clamped by the device kind; floating-point noise of
// repeated tenths is rounded away (six decimals kept).
double stepProfileValue(ProfileKind profileKind, ValueButton valueButton, double value);

// "08" for hours, ":15" for minutes.
std::string hourText(int hour);
std::string minutesText(int minutes);

}  // namespace zelvo
