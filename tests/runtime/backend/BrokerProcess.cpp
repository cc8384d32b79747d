/*
 * Runs scripts/lib/broker.sh to bring a broker up and down for a test. The constructor draws both
 * passwords once, so a later start() reuses them along with the same folder. start() reads the
 * script's merged output, takes its exit status first and then parses the port from the text.
 * stop() acts only after a start() that succeeded.
 */
#include "runtime/backend/BrokerProcess.h"

#include <cstdio>
#include <cstdlib>
#include <random>

#include <sys/wait.h>

namespace rt::test {

namespace {

std::string randomPassword() {
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device rd;
  std::string out;
  // sizeof counts the closing NUL, so 63 - 1 leaves indexes 0 to 61.
  for (int i = 0; i < 20; ++i) out.push_back(kChars[rd() % (sizeof kChars - 1)]);
  return out;
}

std::string script() { return std::string(ZELVO_SOURCE_DIR) + "/scripts/lib/broker.sh"; }

}  // namespace

BrokerProcess::BrokerProcess() : servicePassword_(randomPassword()), appPassword_(randomPassword()) {}

std::optional<std::string> BrokerProcess::start(int port) {
  // The passwords reach the script through its environment only.
  std::string command = "ZELVO_PUSH_SERVICE_PASSWORD='" + servicePassword_ + "' ZELVO_PUSH_APP_PASSWORD='" +
                        appPassword_ + "' bash '" + script() + "' start '" + dir_.str() + "' " + std::to_string(port) +
                        " 2>&1";
  FILE* out = popen(command.c_str(), "r");
  if (!out) return "cannot run " + script();
  std::string text;
  char buf[256];
  while (std::fgets(buf, sizeof buf, out)) text += buf;
  const int status = pclose(out);
  if (status != 0) return "broker.sh start failed: " + text;
  // atoi gives 0 for text without a leading number, which the next check reports.
  port_ = std::atoi(text.c_str());
  if (port_ <= 0) return "broker.sh printed no port: " + text;
  running_ = true;
  return std::nullopt;
}

void BrokerProcess::stop() {
  if (!running_) return;
  running_ = false;
  const std::string command = "bash '" + script() + "' stop '" + dir_.str() + "'";
  if (std::system(command.c_str()) != 0) std::fprintf(stderr, "broker.sh stop failed\n");
}

}  // namespace rt::test
