#pragma once
// The date texts the statistics screen sends: quick ranges ending now and custom
// ranges of whole days, all in the phone's local time; and the on/off shares of
// the thermostat's summary.
#include <string>

#include "runtime/WallClock.h"

namespace zelvo {

struct DateRange {
  std::string inicio, fin;
};

// Now less `dias` calendar days at the same clock time, to now: "%Y%m%d%H%M"
// followed by "00" for one day (fourteen digits), alone (twelve) for more.
DateRange quickRange(const rt::LocalTime& now, int dias);

// `now` less `dias` calendar days, same clock time; month and year carried over.
rt::LocalTime daysBefore(const rt::LocalTime& now, int dias);

// "%Y%m%d" of a date: eight digits.
std::string eightDigits(int ano, int mes, int dia);

// A date text as first shown: year "/" month "/" day, without leading zeros.
std::string initialDateText(const rt::LocalTime& now);

// A custom range's end of the wire: the picked eight digits, or today's while the
// date text still shows its first value, followed by "000000".
std::string dayStamp(const std::string& dateText, bool isStart, const rt::LocalTime& now);

// Time on and off as whole percentages of their sum, each rounded half up; both 0
// when the two fields are not numbers or add up to nothing.
struct OnOffSplit {
  int onPercent = 0, offPercent = 0;
  bool noData = true;
};
OnOffSplit onOffSplit(const std::string& onSeconds, const std::string& offSeconds);

}  // namespace zelvo
