/*
 * Writes each message to standard error as one prefixed line, flushed at once.
 */
#include "runtime/desktop/BackendLog.h"

#include <cstdio>

namespace rt {

void backendLog(const std::string& message) {
  std::string line = "zelvo: " + message + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace rt
