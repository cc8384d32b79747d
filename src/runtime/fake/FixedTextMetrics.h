#pragma once
// Text measuring for tests: every character 0.55 of the size wide, lines 1.2 high.
#include "runtime/TextMetrics.h"

namespace rt {

class FixedTextMetrics : public TextMetrics {
 public:
  TextSize measure(const std::string&, float size, const std::string& text) override {
    size_t chars = 0;
    for (unsigned char c : text)
      if ((c & 0xC0) != 0x80) ++chars;
    return TextSize{0.55f * size * float(chars), 1.2f * size};
  }
};

}  // namespace rt
