#pragma once
// Push notifications on the desktop through an MQTT broker (Eclipse Mosquitto,
// client libmosquitto). The app's push topic T is the broker topic
// "zelvo/devices/T"; each message on it is the alert text of a "remote" event.
// A network thread of this class connects, reads through libmosquitto, and after
// a failed or lost connection tries again after a delay that doubles from
// `reconnectMinMs` up to `reconnectMaxMs` (back to the least after a good
// connection); libmosquitto's own thread would not retry a first connection
// that failed. Every callback only posts to the loop's inbox, so the handler,
// the topic set and every subscribe call stay on the loop thread. Subscriptions are sent again after
// each reconnect. "remoteRegistration" fires once, at the first connection.
// A message on a topic no longer subscribed is dropped, so an unsubscribe ends
// delivery at once. The password is handed to the library and never logged.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "runtime/Inbox.h"
#include "runtime/desktop/DesktopPush.h"

struct mosquitto;
struct mosquitto_message;

namespace rt {

struct MqttPushOptions {
  std::string host = "127.0.0.1";
  int port = 1883;
  std::string user;
  std::string password;  // empty: none sent
  int reconnectMinMs = 500;
  int reconnectMaxMs = 30000;
};

class MqttPush : public DesktopPush {
 public:
  static constexpr const char* kTopicPrefix = "zelvo/devices/";
  static constexpr size_t kMaxAlertBytes = 1024;

  // "mqtt://HOST:PORT" with a loopback HOST (127.0.0.1, localhost or [::1]);
  // nothing, with the reason, otherwise. No user or password in the address.
  static std::optional<MqttPushOptions> parseUrl(const std::string& url, std::string& error);

  // nullptr, with the reason, when the client cannot be made. Connecting starts
  // at registerForPush.
  // The topics kept in `topicsFile` are subscribed at the first connection.
  static std::unique_ptr<MqttPush> create(const MqttPushOptions& options, Timers& timers, Inbox& inbox,
                                          std::string& error, std::filesystem::path topicsFile = {});
  ~MqttPush() override;

  void registerForPush(std::function<void(const PushEvent&)> handler) override;
  void subscribe(const std::string& topic) override;
  void unsubscribe(const std::string& topic) override;

  bool connected() const { return connected_; }
  int connections() const { return connections_; }  // successful connections so far

 private:
  MqttPush(Timers& timers, Inbox& inbox, MqttPushOptions options, std::filesystem::path topicsFile);
  bool start(std::string& error);

  // Loop thread, from posted work.
  void onConnected(int rc);
  void onDisconnected(int rc);
  void onMessage(const std::string& topic, const std::string& payload);

  // Network thread.
  void run();
  static void connectCallback(mosquitto*, void* self, int rc);
  static void disconnectCallback(mosquitto*, void* self, int rc);
  static void messageCallback(mosquitto*, void* self, const mosquitto_message* message);
  void post(std::function<void(MqttPush&)> work);

  Inbox& inbox_;
  MqttPushOptions options_;
  mosquitto* client_ = nullptr;
  bool started_ = false;
  bool connected_ = false;
  int connections_ = 0;
  bool refusedLogged_ = false;
  std::thread thread_;
  std::mutex stopMutex_;
  std::condition_variable stopCv_;
  bool stopping_ = false;  // under stopMutex_
  bool accepted_ = false;  // network thread: the broker accepted this connection
  // Posted work holds a weak copy: it does nothing once this object is gone.
  std::shared_ptr<MqttPush*> alive_;
};

}  // namespace rt
