#pragma once
// Diagnostics of the desktop backends (a missing image, no sound device, a file
// that could not be written). They go to standard error, apart from the app's
// console log on standard output, and never carry secrets.
#include <string>

namespace rt {

void backendLog(const std::string& message);

}  // namespace rt
