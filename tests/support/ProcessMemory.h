#pragma once
// This process's resident memory, for tests that bound what a flood costs.
#include <fstream>
#include <string>

namespace rt {

// VmRSS or VmHWM of this process, in kB; -1 when /proc does not say.
inline long statusKb(const std::string& key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
  return -1;
}

// Makes the peak resident set the present one.
inline bool resetPeak() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
  return bool(out);
}

}  // namespace rt
