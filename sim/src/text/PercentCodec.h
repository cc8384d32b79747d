#pragma once
// Percent-decoding of query values and paths as the app and the set-up
// screens send them: every byte outside A-Z a-z 0-9 - . _ ~ arrives as "%"
// and two hex digits. A "+" is an ordinary byte here (the app writes a plus
// as %2B and a blank as %20), so it is never turned into a blank.
#include <string>
#include <string_view>

namespace PercentCodec {

// Decodes %XX sequences; a "%" not followed by two hex digits stays as it is.
std::string decode(std::string_view text);

// Encodes every byte outside the unreserved set as %XX (upper-case hex).
std::string encode(std::string_view text);

}  // namespace PercentCodec
