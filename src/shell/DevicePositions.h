#pragma once
// Device-screen positions, each type's from the device table (1 thermostat, 2
// blinds, 3 meter). `pos_ventana` always holds one of these fixed numbers. The swipe and the indicators walk the home's
// own types in that fixed order, whatever order the service lists them in, so every type the home has is reachable,
// none it lacks shows, and a swipe to the left from the thermostat does nothing.
#include <optional>
#include <string>
#include <vector>

namespace zelvo {

// 0 for a code that is no device type.
int positionOfType(const std::string& code);

// The screen of the type at `position`; "" for a number no type has.
std::string screenAtPosition(int position);

// The positions of the first `count` codes, in the fixed order, unknown codes and
// repeats left out.
std::vector<int> homePositions(const std::vector<std::string>& typeCodes, int count);

// The position one step (`step` -1 or +1) from `current` along `positions`. From a
// position the home lacks, a step forward leads to its first one.
std::optional<int> nextPosition(const std::vector<int>& positions, int current, int step);

}  // namespace zelvo
