#pragma once
// A weak reference to a display object: an index into the scene's slot table and
// the generation the slot had when the object was made. Removing the object bumps
// the slot's generation, so every handle to it goes empty at once.
#include <cstdint>

namespace rt {

struct Handle {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names an object
  bool operator==(const Handle&) const = default;
};

}  // namespace rt
