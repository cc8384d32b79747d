#pragma once
// The rules of query values that the endpoints fix, for WireForm keys. Each
// returns the end of a sentence ("must be ...") when a value breaks it.
#include <initializer_list>
#include <string>

#include "server/WireForm.h"

namespace ValueRules {

WireForm::Rule oneOf(std::initializer_list<const char*> values);
// Shortest plain decimal: 22, 21.5, -1.5, never 22.0, 1e+20 or 18.300000000000001.
WireForm::Rule shortestNumber();
// A graph page size in device pixels: a shortest plain decimal above 0.
WireForm::Rule pixelSize();
// Digits only, at least one (a message id).
WireForm::Rule digits();
// A day of the programme: exactly 96 profile digits.
WireForm::Rule daySlots();
// Consumption period: the month's start "YYYYMM00000000", and the end
// "YYYYMMDDhhmm00".
WireForm::Rule monthStart();
WireForm::Rule minuteStampWithSeconds();
// Statistics range ends: "YYYYMMDDhhmm", with or without "00" behind.
WireForm::Rule rangeStamp();
// The publish-state topic: a device id followed by "/estado". An empty id is
// the form's all the same (the app sends it with no device selected); the
// service then knows no such device.
WireForm::Rule stateTopic();
// The publish-state record: its positions and the values each may hold.
WireForm::Rule publishRecord();

// The reason a stamp of 12 digits (YYYYMMDDhhmm) is not a real local date
// and time, or nothing.
std::optional<std::string> minuteStampProblem(const std::string& twelve);

}  // namespace ValueRules
