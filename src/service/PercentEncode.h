#pragma once
// The one percent-encoder for query values: every UTF-8 byte but A–Z a–z 0–9
// "-" "." "_" "~" becomes "%" and two upper-case hex digits.
#include <string>
#include <string_view>

namespace zelvo {

std::string percentEncode(std::string_view value);

}  // namespace zelvo
