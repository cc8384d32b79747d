#pragma once
// Records the sounds played.
#include <vector>

#include "runtime/Platform.h"

namespace rt {

class FakeAudio : public Audio {
 public:
  bool play(const std::string& file) override {
    played.push_back(file);
    return true;
  }
  std::vector<std::string> played;
};

}  // namespace rt
