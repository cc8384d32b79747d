#include "devices/Device.h"

#include <algorithm>

double Device::shownValue() const { return kind().zeroPoint ? std::max(0.0, value - zeroOffset) : value; }
