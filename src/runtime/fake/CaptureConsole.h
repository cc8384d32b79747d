#pragma once
// Console lines kept for tests (and optionally echoed).
#include <vector>

#include "runtime/Platform.h"

namespace rt {

class CaptureConsole : public Console {
 public:
  void line(const std::string& text) override { lines.push_back(text); }
  bool contains(const std::string& needle) const {
    for (auto& l : lines)
      if (l.find(needle) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;
};

}  // namespace rt
