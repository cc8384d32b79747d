/*
 * Holds the arithmetic behind the two programming editors, free of drawing and of stored state.
 * The step functions change a period in place, one press at a time, and may let it pass through
 * invalid states; isValidPeriod() is the separate test made before sending. The other functions
 * turn a bar into a period, choose the step rules for a device and move a profile's value within
 * its limits. The text helpers format the numbers that the period editor shows.
 */
#include "screens/programming/EditorRules.h"

#include <cmath>
#include <cstdio>

#include "service/ProgrammeDay.h"

namespace zelvo {

namespace {

// After a start change the end never lies in an earlier hour.
void pushEndPastStart(Period& p) {
  // Compares hours only: with 10:00 to 10:30, one step up of the start hour gives 11:00 to 11:30.
  // Within the same hour the end may still lie at or before the start, which isValidPeriod()
  // catches.
  if (p.endHour < p.startHour) p.endHour = p.startHour;
}

// Hour 24 exists only as 24:00, so reaching it from 23:30 drops the minutes.
void endAt24(Period& p) {
  if (p.endHour == 24) p.endMinute = 0;
}

// Binary fractions cannot hold 0.1 exactly, so repeated fine steps would drift; rounding to six
// decimals after each step keeps 20.3 from becoming 20.300000000000001.
double tidy(double v) { return std::round(v * 1e6) / 1e6; }

}  // namespace

void stepFieldUp(Period& p, TimeField timeField) {
  switch (timeField) {
    case TimeField::StartHour:
      p.startHour = p.startHour == 23 ? 0 : p.startHour + 1;
      pushEndPastStart(p);
      break;
    case TimeField::StartMinute:
      // Minutes carry into the hour, 08:45 becoming 09:00, but not past the last start hour: 23:45
      // goes back to 23:00.
      if (p.startMinute == 45) {
        p.startMinute = 0;
        if (p.startHour != 23) ++p.startHour;
      } else {
        p.startMinute += 15;
      }
      pushEndPastStart(p);
      break;
    case TimeField::EndHour:
      p.endHour = p.endHour == 24 ? 0 : p.endHour + 1;
      endAt24(p);
      break;
    case TimeField::EndMinute:
      // Here the carry may reach 24, so 23:45 steps to 24:00. The next press finds hour 24 with
      // minute 0 and wraps to 00:00, since 24:15 does not exist.
      if (p.endMinute == 45) {
        p.endMinute = 0;
        if (p.endHour != 24) ++p.endHour;
      } else if (p.endHour == 24) {
        p.endHour = 0;
      } else {
        p.endMinute += 15;
      }
      break;
  }
}

void stepFieldDown(Period& p, TimeField timeField) {
  switch (timeField) {
    case TimeField::StartHour:
      p.startHour = p.startHour == 0 ? 23 : p.startHour - 1;
      pushEndPastStart(p);
      break;
    case TimeField::StartMinute:
      if (p.startMinute == 0) {
        p.startMinute = 45;
        if (p.startHour != 0) --p.startHour;
      } else {
        p.startMinute -= 15;
      }
      pushEndPastStart(p);
      break;
    case TimeField::EndHour:
      p.endHour = p.endHour == 0 ? 24 : p.endHour - 1;
      endAt24(p);
      break;
    case TimeField::EndMinute:
      // Borrows from the hour, so 24:00 steps down to 23:45 and hour 24 is left without needing
      // endAt24(). At 00:00 there is no hour to borrow and the result is 00:45.
      if (p.endMinute == 0) {
        p.endMinute = 45;
        if (p.endHour != 0) --p.endHour;
      } else {
        p.endMinute -= 15;
      }
      break;
  }
}

int nextProfile(int profile) { return profile >= 9 ? 0 : profile + 1; }
int previousProfile(int profile) { return profile <= 0 ? 9 : profile - 1; }

// Characters count from 1, so the start uses first - 1 while the end uses last, the boundary after
// the bar. Characters 33 to 40 give 32 / 4 = 8 and 40 / 4 = 10, that is 08:00 to 10:00.
Period periodOfSegment(int first, int last, int profile) {
  return Period{.startHour = (first - 1) / 4,
                .startMinute = 15 * ((first - 1) % 4),
                .endHour = last / 4,
                .endMinute = 15 * (last % 4),
                .profile = profile};
}

bool isValidPeriod(const Period& p) {
  return slotIndex(p.startHour, p.startMinute) < slotIndex(p.endHour, p.endMinute);
}

ProfileKind profileKindOf(const Text& lastScreen, const Text& deviceCode) {
  // The last screen decides before the device code. Each lookup may give no type, or a type
  // without a profile kind; either way the next source is tried, and a thermostat is the final
  // answer.
  if (const DeviceType* t = deviceTypeOfScreen(lastScreen); t && t->profile) return *t->profile;
  if (const DeviceType* t = deviceTypeOf(deviceCode); t && t->profile) return *t->profile;
  return ProfileKind::Thermostat;
}

double stepProfileValue(ProfileKind profileKind, ValueButton valueButton, double v) {
  switch (profileKind) {
    case ProfileKind::Thermostat:
      switch (valueButton) {
        case ValueButton::Down:
          return v <= 2 ? 1 : tidy(v - 1);
        case ValueButton::Up:
          return v >= 40 ? 40 : tidy(v + 1);
        case ValueButton::FineDown:
          return v <= 0.1 ? 0.1 : tidy(v - 0.1);
        case ValueButton::FineUp:
          return v >= 39 ? 40 : tidy(v + 0.1);
      }
      break;
    case ProfileKind::Blinds:
      switch (valueButton) {
        case ValueButton::Down:
          return v <= 5 ? 1 : tidy(v - 5);
        case ValueButton::Up:
          return v >= 100 ? 100 : tidy(v + 5);
        case ValueButton::FineDown:
          return v <= 1 ? 1 : tidy(v - 1);
        case ValueButton::FineUp:
          return v >= 99 ? 100 : tidy(v + 1);
      }
      break;
  }
  return v;
}

std::string hourText(int hour) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", hour);
  return buf;
}

std::string minutesText(int minutes) { return ":" + hourText(minutes); }

}  // namespace zelvo
