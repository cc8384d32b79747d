#include "core/Format.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zelvo {

std::string numberText(double v) {
  if (!std::isfinite(v)) return "0";
  if (v == 0) return "0";  // also for -0
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14g", v);
  return buf;
}

double roundHalfUp(double v, int decimals) {
  double m = std::pow(10.0, decimals);
  // The small nudge keeps binary near-halves (21.455 * 100 = 2145.4999…) rounding up.
  double scaled = v * m;
  double r = std::floor(scaled + 0.5 + 1e-9 * std::max(1.0, std::fabs(scaled)));
  double out = r / m;
  return out == 0 ? 0.0 : out;
}

std::optional<double> parseNumber(const std::string& text) {
  size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string::npos) return std::nullopt;
  size_t end = text.find_last_not_of(" \t\r\n");
  std::string t = text.substr(start, end - start + 1);
  // Only plain decimals: no hex, inf or nan that strtod would also take.
  for (char c : t)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return std::nullopt;
  errno = 0;
  char* stop = nullptr;
  double v = std::strtod(t.c_str(), &stop);
  if (stop != t.c_str() + t.size() || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<double> parseNumber(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return parseNumber(*text);
}

std::vector<std::string> splitFields(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
    out.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  return out;
}

std::string utf8Cut(const std::string& text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  size_t cut = maxBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut);
}

std::string byteRange(const std::string& text, size_t from, size_t to) {
  if (from < 1) from = 1;
  if (to > text.size()) to = text.size();
  if (from > to) return "";
  return text.substr(from - 1, to - from + 1);
}

}  // namespace zelvo
