/*
 * Looks up screen positions in the device table, gathers a home's into one sorted list, and steps
 * along such a list by index, without wrapping at either end.
 */
#include "shell/DevicePositions.h"

#include <algorithm>
#include <cstddef>

#include "core/DeviceTable.h"

namespace zelvo {

int positionOfType(const std::string& code) {
  const DeviceType* t = deviceTypeOf(code);
  return t ? t->position : 0;
}

std::string screenAtPosition(int position) {
  const DeviceType* t = deviceTypeAt(position);
  return t ? std::string(t->ventana) : "";
}

std::vector<int> homePositions(const std::vector<std::string>& typeCodes, int count) {
  std::vector<int> out;
  // A negative count becomes 0 before the cast; cast directly, -1 would turn into a huge size and
  // let every code through.
  const size_t n = std::min(typeCodes.size(), size_t(std::max(count, 0)));
  for (size_t i = 0; i < n; ++i) {
    const int p = positionOfType(typeCodes[i]);
    if (p != 0 && std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::optional<int> nextPosition(const std::vector<int>& positions, int current, int step) {
  auto it = std::find(positions.begin(), positions.end(), current);
  if (it == positions.end()) {
    if (step > 0 && !positions.empty()) return positions.front();
    return std::nullopt;
  }
  // Signed, so a step back from index 0 gives -1 and ends below; in {1, 3}, +1 from 1 gives index
  // 1, position 3.
  const std::ptrdiff_t k = (it - positions.begin()) + step;
  if (k < 0 || k >= std::ptrdiff_t(positions.size())) return std::nullopt;
  return positions[size_t(k)];
}

}  // namespace zelvo
