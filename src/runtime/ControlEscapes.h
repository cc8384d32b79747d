#pragma once
// Console lines carry names and texts from data.db and from servers. Before a line
// is written, every byte that could end it or drive a terminal is written as a
// visible escape, so such a text can neither forge a line nor garble one.
#include <string>
#include <string_view>

namespace rt {

// `text` with "\\" for a backslash, "\n", "\r", "\t" and "\xHH" for the other
// C0 controls and DEL, "\u0080"-style escapes for the C1 controls and the line
// and paragraph separators U+2028 and U+2029, and "\xHH" for every byte that is
// not part of well-formed UTF-8. Everything else passes unchanged.
std::string escapeControls(std::string_view text);

}  // namespace rt
