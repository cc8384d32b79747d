#pragma once
// The operating system's secure generator (getrandom), which blocks only until
// the kernel's pool is first seeded.
#include "runtime/Platform.h"

namespace rt {

class OsRandom : public Random {
 public:
  bool fill(uint8_t* out, size_t n) override;
};

}  // namespace rt
