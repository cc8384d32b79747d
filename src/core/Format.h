#pragma once
// The app's one number formatter, rounding rule, field splitter and UTF-8 cutter.
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace zelvo {

// Shortest decimal text, at most 14 significant digits, no trailing zeros or point:
// 22 → "22", 21.5 → "21.5", 21.456 rounded first by the caller → "21.46".
std::string numberText(double v);

// Rounded half up (towards +infinity) to `decimals` places.
double roundHalfUp(double v, int decimals = 0);

// A number from a reply as an int: clamped to the int range, 0 for NaN.
int clampedInt(double v);

// A text read as a number the way the device replies write them ("21.5", " 7",
// "-3"); absent when it is not one.
std::optional<double> parseNumber(const std::string& text);
std::optional<double> parseNumber(const std::optional<std::string>& text);
inline std::optional<double> parseNumber(const char* text) { return parseNumber(std::string(text)); }

// Pieces of a "field," text: each piece runs up to the next ","; what follows the
// last "," is not a field.
std::vector<std::string> splitFields(const std::string& text);

// At most `maxBytes` bytes, never splitting a UTF-8 character.
std::string utf8Cut(const std::string& text, size_t maxBytes);

// Bytes `from` to `to` (1-based, inclusive) of a text, clamped to its length.
std::string byteRange(const std::string& text, size_t from, size_t to);

// A push alert as the three lines of its notice: cut by bytes at 33 % and 66 %
// of its length, each cut moved to the nearest blank between its neighbours (the
// blank ends the earlier line) so that words stay whole, else back to the start
// of the character it falls in. The lines together are the whole text.
std::array<std::string, 3> alertLines(const std::string& text);

}  // namespace zelvo
