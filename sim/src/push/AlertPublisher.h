#pragma once
// The service's client of the push broker (libmosquitto): publishes each alert
// on "zelvo/devices/<device id>" with QoS 1, as the account that alone may
// publish there. The first connection is made at start (the broker is started
// before the simulator); libmosquitto's thread reconnects after a loss. Each
// publish is logged with its wall-clock time in milliseconds, for latency
// measurements; the password never is.
#include <atomic>
#include <optional>
#include <string>

struct mosquitto;

struct BrokerAddress {
  std::string host;
  int port = 0;
};

class AlertPublisher {
 public:
  static constexpr const char* kTopicPrefix = "zelvo/devices/";

  // "mqtt://HOST:PORT" with a loopback host; nothing otherwise.
  static std::optional<BrokerAddress> parseUrl(const std::string& url);

  AlertPublisher() = default;
  ~AlertPublisher();
  AlertPublisher(const AlertPublisher&) = delete;
  AlertPublisher& operator=(const AlertPublisher&) = delete;

  // Error text when the broker cannot be reached or refuses the account.
  std::optional<std::string> start(const BrokerAddress& at, const std::string& user, const std::string& password);
  void publish(const std::string& deviceId, const std::string& text);

 private:
  mosquitto* client_ = nullptr;
  bool running_ = false;
  std::atomic<int> connack_{-1};  // set by the network thread
};
