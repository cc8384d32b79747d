/*
 * Writes the text and its newline in a single fwrite, then flushes stdout.
 */
#include "runtime/desktop/StdoutConsole.h"

#include <cstdio>

namespace rt {

void StdoutConsole::line(const std::string& text) {
  std::string out = text + "\n";
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
}

}  // namespace rt
