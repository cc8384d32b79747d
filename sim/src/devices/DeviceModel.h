#pragma once
// How the devices behave, step by step: the target in force comes from the
// mode (manual target, the programme's profile value for the quarter hour, or
// the anti-frost minimum when off, as the type's row says), then the type's
// own step moves the device (devices/DeviceTypes.cpp). `report` builds the
// status record the service keeps from the device, with the fields its row
// asks for.
#include <ctime>

#include "devices/Device.h"
#include "devices/Programme.h"

namespace DeviceModel {

inline constexpr double kHeatRate = 0.004;         // ºC per second while the output is on
inline constexpr double kDriftSeconds = 7200;      // time constant of the drift to outdoors
inline constexpr double kBlindsRate = 100.0 / 30;  // % per second
inline constexpr double kHeaterWatts = 1500;
inline constexpr double kMotorWatts = 90;

double outdoorTemperature(std::time_t deviceTime);
double meterCurve(std::time_t deviceTime);

// Advances the device by dt device seconds ending at deviceTime.
void advance(Device& d, const Programme& programme, std::time_t deviceTime, double dt);

// Builds the record the device reports at realTime: its time texts, trend
// and status fields. The device counts as connected for two minutes.
void report(Device& d, std::time_t realTime);

}  // namespace DeviceModel
