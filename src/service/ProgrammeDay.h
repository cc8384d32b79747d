#pragma once
// A programme day as the service writes it: 96 characters, one per quarter hour
// from midnight, each the id ("0" to "9") of the profile in force. Pure pieces: the
// slot position of a clock time, a day with one period written into it, and the
// runs of equal profile that the views draw. Only a full day, 96 digits, counts as
// received: a day cut short or holding another character is not, and no period is
// written into it, so that no profile the service did not send reaches it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Datos.h"

namespace zelvo {

inline constexpr int kSlotsPerDay = 96;

// Quarter hours before h:mm (mm one of 00, 15, 30, 45): 00:00 is 0, 24:00 is 96.
int slotIndex(int hour, int minutes);

// Exactly 96 characters, each "0" to "9".
bool isFullDay(std::string_view day);

// Day `current` with characters s + 1 to e set to profile `profile`; every other
// character as it was. Absent when `current` is not a full day. s >= e changes
// nothing.
std::optional<std::string> dayWithPeriod(const Text& current, int s, int e, int profile);

// A maximal stretch of equal characters, `first` to `last` counted from 1.
struct Segment {
  int first = 1;
  int last = 1;
  std::optional<int> profile;  // absent for a character that is not a digit
};

// The runs of characters 1 to 96 (fewer when the day is shorter).
std::vector<Segment> segmentsOfDay(const std::string& day);

}  // namespace zelvo
