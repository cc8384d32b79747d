/*
 * Builds the whole line, passing only the message through escapeControls, then writes and flushes
 * it.
 */
#include "runtime/backend/BackendLog.h"

#include <cstdio>

#include "runtime/ControlEscapes.h"

namespace rt {

void backendLog(const std::string& message) {
  std::string line = "zelvo: " + escapeControls(message) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace rt
