#pragma once
// The one way tests start zelvo-sim: a child process on a state directory, its
// output in DIR/sim.log, ready once its endpoints file names its pid. The child
// goes with the test process, even when that one crashes (PR_SET_PDEATHSIG), and
// stop() ends it with SIGTERM, then SIGKILL after a few seconds. It uses no app
// code, so the simulator's own suite and the app's suites share it.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace zelvo::test {

class SimChild {
 public:
  SimChild() = default;
  ~SimChild() { stop(); }
  SimChild(const SimChild&) = delete;
  SimChild& operator=(const SimChild&) = delete;

  // Starts `binary --state-dir dir args...` and waits until it serves. Returns
  // what went wrong (with the child's output when it exited), or nothing.
  std::optional<std::string> start(const std::string& binary, const std::string& dir,
                                   const std::vector<std::string>& args);
  // Ends the child and reaps it; its exit status when it exited by itself.
  // Harmless when not running.
  std::optional<int> stop();
  bool running() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // A key of the endpoints file ("service", "graph", "ca", "ap", "admin", "user",
  // "pid"); empty when missing.
  std::string endpoint(const std::string& key) const;

  // A fresh directory under the system's temporary one; empty when none could be made.
  static std::string makeTempDir(const std::string& prefix);

 private:
  bool readEndpoints(const std::string& dir);

  pid_t pid_ = -1;
  std::map<std::string, std::string> endpoints_;
};

}  // namespace zelvo::test
