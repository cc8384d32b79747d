/*
 * Encodes a query value byte by byte, so a multi-byte character becomes several escapes.
 */
#include "service/PercentEncode.h"

namespace zelvo {

static bool passesUnchanged(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

std::string percentEncode(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size() * 3);
  for (char ch : value) {
    // Made unsigned so that the shift below gives an index from 0 to 15; a negative char would
    // index outside `kHex`.
    auto c = static_cast<unsigned char>(ch);
    if (passesUnchanged(c)) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

}  // namespace zelvo
