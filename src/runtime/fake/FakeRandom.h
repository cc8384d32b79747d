#pragma once
// Random bytes a test fixes: a seeded sequence by default, or any source the test
// sets (to give chosen bytes or to fail).
#include <functional>
#include <random>

#include "runtime/Platform.h"

namespace rt {

class FakeRandom : public Random {
 public:
  bool fill(uint8_t* out, size_t n) override {
    if (source) return source(out, n);
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(engine_() & 0xff);
    return true;
  }

  std::function<bool(uint8_t* out, size_t n)> source;

 private:
  std::mt19937 engine_{20261223};
};

}  // namespace rt
