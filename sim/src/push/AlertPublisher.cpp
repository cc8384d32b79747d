/*
 * Sends alert texts to an MQTT broker on loopback through a mosquitto client. parseUrl() yields
 * the address, start() makes the client, connects and waits for the broker's answer, and publish()
 * is for use after a successful start(). The answer crosses threads in connack_: the connect
 * callback writes it on the library's thread while start() polls it.
 */
#include "push/AlertPublisher.h"

#include <chrono>
#include <cstdio>
#include <string_view>
#include <thread>

#include <mosquitto.h>

namespace {

constexpr int kKeepAliveS = 30;
constexpr int kQos = 1;

long long wallMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

std::optional<BrokerAddress> AlertPublisher::parseUrl(const std::string& url) {
  constexpr std::string_view scheme = "mqtt://";
  if (url.rfind(scheme, 0) != 0) return std::nullopt;
  std::string rest = url.substr(scheme.size());
  if (!rest.empty() && rest.back() == '/') rest.pop_back();
  // The last colon separates the port, since the host "[::1]" contains colons too.
  const std::size_t colon = rest.rfind(':');
  if (colon == std::string::npos) return std::nullopt;
  std::string host = rest.substr(0, colon);
  if (host == "[::1]") host = "::1";
  if (host == "localhost") host = "127.0.0.1";
  if (host != "127.0.0.1" && host != "::1") return std::nullopt;
  const std::string port = rest.substr(colon + 1);
  // Five digits at most keep std::stoi from overflowing; "99999" passes here and is refused by the
  // range test below.
  if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const int p = std::stoi(port);
  if (p < 1 || p > 65535) return std::nullopt;
  return BrokerAddress{host, p};
}

AlertPublisher::~AlertPublisher() {
  if (!client_) return;
  // The order matters: the disconnect lets the network thread finish, the unforced loop stop joins
  // it, and only then may the client be destroyed.
  if (running_) {
    mosquitto_disconnect(client_);
    mosquitto_loop_stop(client_, false);
  }
  mosquitto_destroy(client_);
}

std::optional<std::string> AlertPublisher::start(const BrokerAddress& at, const std::string& user,
                                                 const std::string& password) {
  mosquitto_lib_init();
  // A broker closes an older connection that has the same client id, so the id carries the time in
  // milliseconds. The last argument comes back to the callback as self.
  client_ = mosquitto_new(("zelvo-sim-" + std::to_string(wallMs())).c_str(), true, this);
  if (!client_) return "cannot make an MQTT client";
  mosquitto_username_pw_set(client_, user.c_str(), password.empty() ? nullptr : password.c_str());
  mosquitto_reconnect_delay_set(client_, 1, 30, true);
  // Runs after every reconnection as well as the first connection. It captures nothing because the
  // library takes a plain function pointer.
  mosquitto_connect_callback_set(client_, [](mosquitto*, void* self, int rc) {
    static_cast<AlertPublisher*>(self)->connack_ = rc;
    std::fprintf(stderr, rc == 0 ? "zelvo-sim: push: connected to the broker\n"
                                 : "zelvo-sim: push: the broker refused the service's account\n");
  });
  const int rc = mosquitto_connect(client_, at.host.c_str(), at.port, kKeepAliveS);
  if (rc != MOSQ_ERR_SUCCESS)
    return "cannot reach the push broker at " + at.host + ":" + std::to_string(at.port) + ": " + mosquitto_strerror(rc);
  // Reset before the network thread starts; doing it afterwards could overwrite an answer that has
  // already come.
  connack_ = -1;
  if (mosquitto_loop_start(client_) != MOSQ_ERR_SUCCESS) return "cannot start the MQTT thread";
  running_ = true;
  // Waits at most 300 times 10 ms, about three seconds. A broker that stays silent leaves -1 and
  // gets the same error as a refusal.
  for (int i = 0; i < 300 && connack_ < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (connack_ != 0) return "the push broker did not accept the service's account " + user;
  return std::nullopt;
}

void AlertPublisher::publish(const std::string& deviceId, const std::string& text) {
  const std::string topic = kTopicPrefix + deviceId;
  // Success means the library took the message, not that the broker has acknowledged it. The final
  // false keeps it from being retained for later subscribers.
  const int rc =
      mosquitto_publish(client_, nullptr, topic.c_str(), static_cast<int>(text.size()), text.data(), kQos, false);
  std::fprintf(stderr, "zelvo-sim: push: %s %s at %lld ms: %s\n",
               rc == MOSQ_ERR_SUCCESS ? "published" : "NOT published", topic.c_str(), wallMs(), text.c_str());
}
