#pragma once
// A zelvo-sim child process (started by the tests' one SimChild) on its own
// temporary state directory, and a small libcurl client that verifies the
// service's certificate with the CA file.
#include <map>
#include <string>
#include <vector>

#include <sys/types.h>

#include "support/SimChild.h"

struct HttpResult {
  long status = 0;
  std::string body;
  std::string contentType;
  int curlCode = 0;  // 0: the transfer worked
  double seconds = 0;
};

class SimProcess {
 public:
  // Makes a fresh state directory.
  SimProcess();
  // Reuses a state directory (for restarts); it is not removed.
  explicit SimProcess(std::string stateDir);
  ~SimProcess();

  // Starts the binary with --state-dir and the extra arguments; waits for
  // the endpoints file. False when it does not come up.
  bool start(const std::vector<std::string>& args = {"--seed", "demo"});
  // SIGTERM and wait; returns the exit status (-1 when it had to be killed).
  int stop();

  const std::string& dir() const { return dir_; }
  std::string endpoint(const std::string& key) const;
  std::string service() const { return endpoint("service"); }
  std::string graph() const { return endpoint("graph"); }
  std::string admin() const { return endpoint("admin"); }
  std::string ap() const { return endpoint("ap"); }

  // GET with the CA file; timeoutMs 0 for the default of 10 s.
  HttpResult get(const std::string& url, long timeoutMs = 0) const;
  std::string body(const std::string& url) const { return get(url).body; }
  pid_t pid() const { return child_.pid(); }
  void keepDir() { removeDir_ = false; }

 private:
  std::string dir_;
  bool removeDir_ = true;
  zelvo::test::SimChild child_;
};

// Splits "a,b,c," into {"a","b","c"}; text after the last comma is dropped.
std::vector<std::string> splitFields(const std::string& text);
std::string readFile(const std::string& path);
