/*
 * Derives a device's displayed value, never below zero for a meter.
 */
#include "devices/Device.h"

#include <algorithm>

double Device::shownValue() const { return isMeter() ? std::max(0.0, value - zeroOffset) : value; }
