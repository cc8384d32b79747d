#pragma once
// A mosquitto broker of its own for a test, started by scripts/lib/broker.sh on
// a free loopback port in a temporary folder, with fresh random passwords for
// the service's and the app's accounts. stop() and start() again on the same
// port stand for a broker that goes away and comes back. Skips nothing: a
// missing mosquitto fails start() with the script's message.
#include <optional>
#include <string>

#include "runtime/backend/BackendTestDirs.h"

namespace rt::test {

class BrokerProcess {
 public:
  BrokerProcess();
  ~BrokerProcess() { stop(); }
  BrokerProcess(const BrokerProcess&) = delete;
  BrokerProcess& operator=(const BrokerProcess&) = delete;

  // What went wrong, or nothing once the broker serves. Port 0: a free one.
  std::optional<std::string> start(int port = 0);
  void stop();

  int port() const { return port_; }
  const std::string& servicePassword() const { return servicePassword_; }
  const std::string& appPassword() const { return appPassword_; }

 private:
  TempDir dir_;
  int port_ = 0;
  bool running_ = false;
  std::string servicePassword_, appPassword_;
};

}  // namespace rt::test
