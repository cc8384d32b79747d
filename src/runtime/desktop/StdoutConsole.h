#pragma once
// The console log on standard output: each line written whole and flushed at
// once, so a driver reading the output sees it as it happens.
#include "runtime/Platform.h"

namespace rt {

class StdoutConsole : public Console {
 public:
  void line(const std::string& text) override;
};

}  // namespace rt
