/*
 * Turns text into one printable line by decoding it a UTF-8 sequence at a time. Each step either
 * copies the sequence, replaces a control or separator with a visible escape, or, where decoding
 * fails, escapes a single byte and tries again at the next.
 */
#include "runtime/ControlEscapes.h"

#include <cstdint>
#include <cstdio>

namespace rt {

namespace {

// Length of the well-formed UTF-8 sequence at `s[i]` and its code point; 0 when
// the bytes there are not one (overlong, surrogate, cut short, out of range).
size_t sequenceAt(std::string_view s, size_t i, uint32_t& cp) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const unsigned char c = b(0);
  size_t n;
  uint32_t min;
  if (c < 0x80) {
    cp = c;
    return 1;
  } else if ((c & 0xE0) == 0xC0) {
    n = 2, min = 0x80, cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    n = 3, min = 0x800, cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    n = 4, min = 0x10000, cp = c & 0x07;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  // Each continuation byte adds six bits: E2 80 A8 starts as 2, becomes 0x80, then 0x2028.
  for (size_t k = 1; k < n; ++k) {
    if ((b(k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(k) & 0x3F);
  }
  // C1 BF decodes to 0x7F, below the two-byte minimum of 0x80, so it is refused as overlong.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

void hex(std::string& out, const char* form, unsigned value) {
  char buf[12];
  std::snprintf(buf, sizeof buf, form, value);
  out += buf;
}

}  // namespace

std::string escapeControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = 0;
    const size_t n = sequenceAt(text, i, cp);
    if (n == 0) {
      hex(out, "\\x%02X", static_cast<unsigned char>(text[i]));
      ++i;
      continue;
    }
    // Doubling the backslash keeps a literal backslash followed by n distinct from an escaped
    // newline.
    if (cp == '\\') {
      out += "\\\\";
    } else if (cp == '\n') {
      out += "\\n";
    } else if (cp == '\r') {
      out += "\\r";
    } else if (cp == '\t') {
      out += "\\t";
    } else if (cp < 0x20 || cp == 0x7F) {
      hex(out, "\\x%02X", cp);
    } else if ((cp >= 0x80 && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029) {
      hex(out, "\\u%04X", cp);
    } else {
      out.append(text.substr(i, n));
    }
    i += n;
  }
  return out;
}

}  // namespace rt
