#pragma once
// Faults injected per path for tests: a delay before the normal reply, a
// dropped connection, an "&" or a "%" reply, a garbage reply, the normal
// reply without its last character (a thermostat status that ends at its
// last ","), or a reply that never comes (until the fault is cleared, its
// time runs out or the simulator stops). A fault acts on its next `count` requests, or on all of them when
// no count is given. The path "*" matches every path.
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>

struct Fault {
  enum class Kind { Delay, Drop, Amp, Percent, Garbage, NoExtra, Hang };
  Kind kind = Kind::Delay;
  long ms = 0;
  long remaining = -1;  // requests left; -1 for no limit

  static std::optional<Kind> kindFromText(const std::string& text);
};

class Faults {
 public:
  void set(const std::string& path, Fault fault);
  // Clears one path, or all when the path is empty; wakes waiting hangs.
  void clear(const std::string& path = {});
  std::optional<Fault> take(const std::string& path);
  // Waits up to ms (no limit when 0), ending early on clear or stop.
  // Returns false when it ended early.
  bool wait(long ms);
  void stop();

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  std::map<std::string, Fault> faults_;
  long generation_ = 0;
  bool stopping_ = false;
};
