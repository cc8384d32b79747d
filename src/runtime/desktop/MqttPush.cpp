#include "runtime/desktop/MqttPush.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <mutex>
#include <random>

#include <mosquitto.h>

#include "runtime/desktop/BackendLog.h"

namespace rt {

namespace {

constexpr int kKeepAliveS = 30;
constexpr int kQos = 1;
constexpr int kLoopWaitMs = 200;  // bounds how long closing waits for the thread

void initLibrary() {
  static std::once_flag once;
  std::call_once(once, [] { mosquitto_lib_init(); });
}

std::string clientId() {
  std::random_device rd;
  char id[32];
  std::snprintf(id, sizeof id, "zelvo-app-%08x%08x", rd(), rd());
  return id;
}

}  // namespace

std::optional<MqttPushOptions> MqttPush::parseUrl(const std::string& url, std::string& error) {
  const std::string scheme = "mqtt://";
  if (url.rfind(scheme, 0) != 0) {
    error = "the push address must start with mqtt://";
    return std::nullopt;
  }
  std::string rest = url.substr(scheme.size());
  if (!rest.empty() && rest.back() == '/') rest.pop_back();
  if (rest.find('@') != std::string::npos) {
    error = "the push address takes no user or password (the password comes from the environment)";
    return std::nullopt;
  }
  MqttPushOptions o;
  std::string host, port;
  if (rest.rfind("[", 0) == 0) {
    const size_t close = rest.find(']');
    if (close == std::string::npos || close + 1 >= rest.size() || rest[close + 1] != ':') {
      error = "the push address needs HOST:PORT";
      return std::nullopt;
    }
    host = rest.substr(1, close - 1);
    port = rest.substr(close + 2);
  } else {
    const size_t colon = rest.find(':');
    if (colon == std::string::npos) {
      error = "the push address needs HOST:PORT";
      return std::nullopt;
    }
    host = rest.substr(0, colon);
    port = rest.substr(colon + 1);
  }
  if (host != "127.0.0.1" && host != "localhost" && host != "::1") {
    error = "the push broker must be on loopback (127.0.0.1, localhost or [::1])";
    return std::nullopt;
  }
  int p = 0;
  auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), p);
  if (ec != std::errc() || end != port.data() + port.size() || p < 1 || p > 65535) {
    error = "the push address has no valid port";
    return std::nullopt;
  }
  o.host = host == "localhost" ? "127.0.0.1" : host;
  o.port = p;
  return o;
}

std::unique_ptr<MqttPush> MqttPush::create(const MqttPushOptions& options, Timers& timers, Inbox& inbox,
                                           std::string& error, std::filesystem::path topicsFile) {
  std::unique_ptr<MqttPush> push(new MqttPush(timers, inbox, options, std::move(topicsFile)));
  if (!push->start(error)) return nullptr;
  return push;
}

MqttPush::MqttPush(Timers& timers, Inbox& inbox, MqttPushOptions options, std::filesystem::path topicsFile)
    : DesktopPush(timers, std::move(topicsFile)),
      inbox_(inbox),
      options_(std::move(options)),
      alive_(std::make_shared<MqttPush*>(this)) {}

bool MqttPush::start(std::string& error) {
  initLibrary();
  client_ = mosquitto_new(clientId().c_str(), true, this);
  if (!client_) {
    error = "cannot make an MQTT client";
    return false;
  }
  if (!options_.user.empty() &&
      mosquitto_username_pw_set(client_, options_.user.c_str(),
                                options_.password.empty() ? nullptr : options_.password.c_str()) != MOSQ_ERR_SUCCESS) {
    error = "cannot set the MQTT credentials";
    return false;
  }
  // Subscriptions are sent from the loop thread while this class's thread reads.
  mosquitto_threaded_set(client_, true);
  mosquitto_connect_callback_set(client_, &MqttPush::connectCallback);
  mosquitto_disconnect_callback_set(client_, &MqttPush::disconnectCallback);
  mosquitto_message_callback_set(client_, &MqttPush::messageCallback);
  return true;
}

MqttPush::~MqttPush() {
  if (!client_) return;
  if (thread_.joinable()) {
    {
      std::lock_guard lock(stopMutex_);
      stopping_ = true;
    }
    stopCv_.notify_all();
    mosquitto_disconnect(client_);
    thread_.join();
  }
  mosquitto_destroy(client_);
}

void MqttPush::registerForPush(std::function<void(const PushEvent&)> handler) {
  setHandler(std::move(handler));
  if (started_) return;
  started_ = true;
  backendLog("push: connecting to the broker at " + options_.host + ":" + std::to_string(options_.port));
  thread_ = std::thread([this] { run(); });
}

void MqttPush::run() {
  int delayMs = options_.reconnectMinMs;
  bool reported = false;
  while (true) {
    accepted_ = false;
    int rc = mosquitto_connect(client_, options_.host.c_str(), options_.port, kKeepAliveS);
    if (rc == MOSQ_ERR_SUCCESS) {
      {
        std::lock_guard lock(stopMutex_);
        if (stopping_) break;
      }
      // Returns on a lost connection, a refusal, or the disconnect of closing.
      while ((rc = mosquitto_loop(client_, kLoopWaitMs, 1)) == MOSQ_ERR_SUCCESS) {
        std::lock_guard lock(stopMutex_);
        if (stopping_) break;
      }
      if (accepted_) delayMs = options_.reconnectMinMs;
    } else if (!reported) {
      reported = true;
      std::string why = mosquitto_strerror(rc);
      post([why](MqttPush&) { backendLog("push: no broker yet (" + why + "); retrying"); });
    }
    std::unique_lock lock(stopMutex_);
    if (stopCv_.wait_for(lock, std::chrono::milliseconds(delayMs), [this] { return stopping_; })) break;
    delayMs = std::min(delayMs * 2, options_.reconnectMaxMs);
  }
}

void MqttPush::subscribe(const std::string& topic) {
  DesktopPush::subscribe(topic);
  if (connected_ && topics().count(topic)) mosquitto_subscribe(client_, nullptr, (kTopicPrefix + topic).c_str(), kQos);
}

void MqttPush::unsubscribe(const std::string& topic) {
  if (!validTopic(topic)) return;
  DesktopPush::unsubscribe(topic);
  if (connected_) mosquitto_unsubscribe(client_, nullptr, (kTopicPrefix + topic).c_str());
}

void MqttPush::onConnected(int rc) {
  if (rc != 0) {
    // Wrong credentials stay wrong: say it once, the thread keeps trying.
    if (!refusedLogged_)
      backendLog(std::string("push: the broker refused the connection: ") + mosquitto_connack_string(rc));
    refusedLogged_ = true;
    return;
  }
  connected_ = true;
  refusedLogged_ = false;
  ++connections_;
  backendLog(connections_ == 1 ? "push: connected to the broker" : "push: connected to the broker again");
  for (const auto& topic : topics()) mosquitto_subscribe(client_, nullptr, (kTopicPrefix + topic).c_str(), kQos);
  if (connections_ == 1) deliver(PushEvent{"remoteRegistration", ""});
}

void MqttPush::onDisconnected(int rc) {
  const bool was = connected_;
  connected_ = false;
  if (rc != 0 && was) backendLog("push: lost the broker; reconnecting");
}

void MqttPush::onMessage(const std::string& topic, const std::string& payload) {
  const std::string prefix = kTopicPrefix;
  if (topic.rfind(prefix, 0) != 0) return;
  const std::string id = topic.substr(prefix.size());
  if (!topics().count(id)) return;
  if (payload.size() > kMaxAlertBytes) {
    backendLog("push: dropped a message longer than " + std::to_string(kMaxAlertBytes) + " bytes on topic " + id);
    return;
  }
  backendLog("push: message on topic " + id);
  deliver(PushEvent{"remote", payload});
}

void MqttPush::post(std::function<void(MqttPush&)> work) {
  std::weak_ptr<MqttPush*> alive = alive_;
  inbox_.post([alive, work = std::move(work)] {
    if (auto self = alive.lock()) work(**self);
  });
}

void MqttPush::connectCallback(mosquitto*, void* self, int rc) {
  if (rc == 0) static_cast<MqttPush*>(self)->accepted_ = true;
  static_cast<MqttPush*>(self)->post([rc](MqttPush& p) { p.onConnected(rc); });
}

void MqttPush::disconnectCallback(mosquitto*, void* self, int rc) {
  static_cast<MqttPush*>(self)->post([rc](MqttPush& p) { p.onDisconnected(rc); });
}

void MqttPush::messageCallback(mosquitto*, void* self, const mosquitto_message* m) {
  std::string topic = m->topic ? m->topic : "";
  // Only the length matters here; longer ones are dropped on the loop thread.
  std::string payload;
  if (m->payload && m->payloadlen > 0)
    payload.assign(static_cast<const char*>(m->payload),
                   size_t(m->payloadlen) > kMaxAlertBytes ? kMaxAlertBytes + 1 : size_t(m->payloadlen));
  static_cast<MqttPush*>(self)->post(
      [topic = std::move(topic), payload = std::move(payload)](MqttPush& p) { p.onMessage(topic, payload); });
}

}  // namespace rt
