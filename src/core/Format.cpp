#include "core/Format.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace zelvo {

std::string numberText(double v) {
  if (!std::isfinite(v)) return "0";
  if (v == 0) return "0";  // also for -0
  // 14 significant digits, then written out in plain decimals: 1e20 is
  // "100000000000000000000" and 0.00005 is "0.00005", never an exponent.
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.13e", std::fabs(v));
  std::string mantissa(buf, 1);
  const char* p = buf + 2;  // past "d."
  while (*p && *p != 'e') mantissa += *p++;
  const int exponent = std::atoi(p + 1);
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
  std::string out;
  const int point = exponent + 1;  // digits before the decimal point
  if (point <= 0) {
    out = "0." + std::string(size_t(-point), '0') + mantissa;
  } else if (size_t(point) >= mantissa.size()) {
    out = mantissa + std::string(size_t(point) - mantissa.size(), '0');
  } else {
    out = mantissa.substr(0, size_t(point)) + "." + mantissa.substr(size_t(point));
  }
  return v < 0 ? "-" + out : out;
}

double roundHalfUp(double v, int decimals) {
  if (!std::isfinite(v) || decimals < 0) return v;
  // Rounded on the value's shortest decimal text, the digits a reply carried
  // ("21.455" rounds to 21.46, "123456789.56" to 123456789.6), not on the binary
  // double, whose near-halves sit just below or above the half.
  char buf[400];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed);
  if (ec != std::errc()) return v;
  std::string digits(buf, end);
  const size_t point = digits.find('.');
  if (point == std::string::npos || digits.size() - point - 1 <= size_t(decimals)) return v;
  const std::string rest = digits.substr(point + 1 + size_t(decimals));
  std::string kept = digits.substr(0, point) + digits.substr(point + 1, size_t(decimals));
  // Towards +infinity: a positive half goes up, a negative half goes towards zero.
  const bool beyondHalf = rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos);
  const bool up = v > 0 ? rest[0] >= '5' : beyondHalf;
  if (up) {
    size_t i = kept.size();
    while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
    if (i == 0)
      kept.insert(kept.begin(), '1');
    else
      ++kept[i - 1];
  }
  if (decimals > 0) kept.insert(kept.size() - size_t(decimals), ".");
  const double out = std::strtod(kept.c_str(), nullptr);
  if (out == 0) return 0.0;
  return v < 0 ? -out : out;
}

int clampedInt(double v) {
  if (std::isnan(v)) return 0;
  return int(std::clamp(v, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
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
  // One allocation for the list: a long reply has thousands of fields.
  out.reserve(size_t(std::count(text.begin(), text.end(), ',')));
  size_t start = 0;
  for (size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
    out.emplace_back(text, start, comma - start);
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

std::array<std::string, 3> alertLines(const std::string& text) {
  const size_t n = text.size();
  // The cut nearest `want` that follows a blank, with lo < cut < hi (back first
  // on a tie); without one, `want` moved back to the start of its character.
  auto cutNear = [&](size_t want, size_t lo, size_t hi) {
    for (size_t d = 0; d <= n; ++d) {
      if (want >= d && want - d > lo && want - d < hi && text[want - d - 1] == ' ') return want - d;
      if (want + d > lo && want + d < hi && text[want + d - 1] == ' ') return want + d;
    }
    return std::max(utf8Cut(text, want).size(), lo);
  };
  const size_t a = cutNear(n * 33 / 100, 0, n * 66 / 100);
  const size_t b = cutNear(std::max(n * 66 / 100, a), a, n);
  return {text.substr(0, a), text.substr(a, b - a), text.substr(b)};
}

}  // namespace zelvo
