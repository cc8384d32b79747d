#pragma once
// Numbers as the service writes and reads them: shortest plain decimal form
// with at most 14 significant digits, no exponent, no trailing zeros or
// point (22, 21.5, 100000000000000000000).
#include <optional>
#include <string>
#include <string_view>

namespace NumberText {

std::string format(double value);
// Rounds to the given number of decimals first (half away from zero).
std::string format(double value, int decimals);
double round(double value, int decimals);
// The whole text must be a finite decimal number; no blanks, no hex.
std::optional<double> parse(std::string_view text);
std::optional<long> parseInt(std::string_view text);
// True for a number written the way the app must write it: plain decimal
// (no exponent, no "+", no leading zeros, no "-0"), at most 14 significant
// digits, no trailing zeros after the point and no trailing point.
bool isShortestPlain(std::string_view text);

}  // namespace NumberText
