#pragma once
// Device-screen positions: 1 thermostat ("ZELVO", screen "principal"), 2 blinds
// ("PERSI", "persi"), 3 meter ("CONSU", "medidor"). `pos_ventana` always holds one
// of these fixed numbers. The swipe and the indicators walk the home's own types in
// that fixed order, whatever order the service lists them in, so every type the
// home has is reachable, none it lacks shows, and a swipe to the left from the
// thermostat does nothing.
#include <optional>
#include <string>
#include <vector>

namespace zelvo {

// 0 for a code that is no device type.
int positionOfType(const std::string& code);

// "principal", "persi", "medidor"; "" for any other number.
std::string ventanaOfPosition(int position);

// The positions of the first `count` codes, in the fixed order, unknown codes and
// repeats left out.
std::vector<int> homePositions(const std::vector<std::string>& tipos, int count);

// The position one step (`step` -1 or +1) from `current` along `positions`. From a
// position the home lacks, a step forward leads to its first one.
std::optional<int> nextPosition(const std::vector<int>& positions, int current, int step);

}  // namespace zelvo
