/*
 * Writes doubles as plain decimals, reads decimals and digit runs back, and checks whether a text
 * already has the short plain form. The two-argument format() rounds and then uses the
 * one-argument one, so both share its handling of zero and of very large or small values. The
 * readers return nullopt for a text they refuse.
 */
#include "text/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace NumberText {

std::string format(double value) {
  // -0.0 compares equal to 0 and is replaced too, so format(-0.04, 1), which rounds to -0.0, gives
  // "0". Infinities and NaN also become "0".
  if (value == 0 || !std::isfinite(value)) value = 0;  // no "-0"
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14g", value);
  if (!std::strchr(buf, 'e')) return buf;
  // Far from 1 the short form turns to an exponent: write the same 14
  // significant digits out in plain decimals instead.
  std::snprintf(buf, sizeof buf, "%.13e", std::fabs(value));
  std::string digits;
  for (const char* c = buf; *c && *c != 'e'; ++c)
    if (*c != '.') digits.push_back(*c);
  // 1e20 has exponent 20 and digits "1", so 21 whole places are filled: "1" and 20 zeros.
  // 0.00001234 has exponent -5 and digits "1234", so 4 zeros follow "0.".
  const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
  digits.erase(std::max<std::size_t>(digits.find_last_not_of('0') + 1, 1));
  std::string out = value < 0 ? "-" : "";
  if (exponent < 0) {
    out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else {
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole)
      out += digits + std::string(whole - digits.size(), '0');
    else
      out += digits.substr(0, whole) + "." + digits.substr(whole);
  }
  return out;
}

double round(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
}

std::string format(double value, int decimals) { return format(round(value, decimals)); }

std::optional<double> parse(std::string_view text) {
  if (text.empty() || text.size() > 32) return std::nullopt;
  // strtod alone would also take leading blanks, hex, "inf" and "nan"; this filter keeps them out.
  for (const char c : text)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return std::nullopt;
  const std::string copy(text);
  char* end = nullptr;
  const double v = std::strtod(copy.c_str(), &end);
  // The end check refuses leftovers such as "1-2" or "1e"; the finite check refuses overflow such
  // as "1e999".
  if (end != copy.c_str() + copy.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<long> parseInt(std::string_view text) {
  // 18 digits stay below the limit of a 64-bit long, so the sum cannot overflow. Signs are
  // refused, so a result is never negative.
  if (text.empty() || text.size() > 18) return std::nullopt;
  long v = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

bool isShortestPlain(std::string_view text) {
  std::string_view t = text;
  if (!t.empty() && t.front() == '-') t.remove_prefix(1);
  const auto point = t.find('.');
  const std::string_view whole = t.substr(0, point);
  if (whole.empty() || whole.find_first_not_of("0123456789") != std::string_view::npos) return false;
  if (whole.size() > 1 && whole.front() == '0') return false;
  std::string_view fraction;
  if (point != std::string_view::npos) {
    fraction = t.substr(point + 1);
    if (fraction.empty() || fraction.find_first_not_of("0123456789") != std::string_view::npos) return false;
    if (fraction.back() == '0') return false;
  }
  // Significant digits run from the first non-zero digit to the last one.
  std::string digits(whole);
  digits += fraction;
  const auto first = digits.find_first_not_of('0');
  if (first == std::string::npos) return text == "0";  // no "-0", no "0.0"
  const auto last = digits.find_last_not_of('0');
  // Zeros at both ends do not count: "0.00123" has 3 significant digits, and 1 followed by 20
  // zeros has 1.
  return last - first + 1 <= 14;
}

}  // namespace NumberText
