#pragma once
// A zelvo-sim child process for tests on the real network: it serves the demo
// home on free loopback ports from a fresh temporary state directory, and its
// endpoints file (which names its pid) tells where. It is strict, and its
// devices take a publish-state record at once. GET helpers reach its admin
// interface and, for checks made beside the app, the service itself with its CA.
// stop() sends SIGTERM, reaps the child, fails the running test when the
// simulator refused any request for its form (every run is also a check of
// the app's wire forms), and removes the directory.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

#include "support/SimChild.h"

namespace zelvo::test {

// Query keys and values, percent-encoded when sent.
using QueryValues = std::vector<std::pair<std::string, std::string>>;

class SimProcess {
 public:
  SimProcess() = default;
  ~SimProcess();
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  // Starts the simulator seeded with the demo home of `user`, and waits for it to
  // serve. Returns what went wrong, or nothing once it serves.
  std::optional<std::string> start(const std::string& user, const std::string& password);
  // SIGTERM, then waits (SIGKILL after a few seconds). The exit status when it
  // exited by itself; harmless when not running.
  std::optional<int> stop();
  bool running() const { return child_.running(); }
  pid_t pid() const { return child_.pid(); }

  // A key of the endpoints file ("service", "graph", "ca", "ap", "admin", "user",
  // "pid"); empty when missing.
  std::string endpoint(const std::string& key) const { return child_.endpoint(key); }
  std::string service() const { return endpoint("service"); }
  std::string graph() const { return endpoint("graph"); }
  std::string ca() const { return endpoint("ca"); }
  std::string ap() const { return endpoint("ap"); }

  // GET on the admin interface: the body, or nothing when the request failed.
  std::optional<std::string> admin(const std::string& path, const QueryValues& query = {}) const;
  // GET on the service over HTTPS, trusting the simulator's CA, in the form the
  // app writes: the query opens with "?" on the publish-state and consumption
  // paths and with "?&" elsewhere, and every value is percent-encoded.
  std::optional<std::string> serviceGet(const std::string& path, const QueryValues& query) const;
  // The lines of the simulator's refusal log so far.
  std::vector<std::string> refusals() const;

 private:
  std::optional<std::string> get(const std::string& base, const std::string& target) const;
  void removeDir();

  std::string dir_;
  SimChild child_;
};

}  // namespace zelvo::test
