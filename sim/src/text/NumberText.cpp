#include "text/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace NumberText {

std::string format(double value) {
  if (value == 0 || !std::isfinite(value)) value = 0;  // no "-0"
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14g", value);
  return buf;
}

double round(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
}

std::string format(double value, int decimals) { return format(round(value, decimals)); }

std::optional<double> parse(std::string_view text) {
  if (text.empty() || text.size() > 32) return std::nullopt;
  for (const char c : text)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return std::nullopt;
  const std::string copy(text);
  char* end = nullptr;
  const double v = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<long> parseInt(std::string_view text) {
  if (text.empty() || text.size() > 18) return std::nullopt;
  long v = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

}  // namespace NumberText
