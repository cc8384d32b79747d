#pragma once
// Push notifications on the desktop through an MQTT broker (Eclipse Mosquitto),
// spoken as MQTT 5 by this class over one TCP connection. The app's push topic T
// is the broker topic "zelvo/devices/T"; each message on it is the alert text of
// a "remote" event. A network thread of this class connects, reads and writes,
// and after a failed or lost connection tries again after a delay that doubles
// from `reconnectMinMs` up to `reconnectMaxMs` (back to the least after a good
// connection). What it reads is bounded: CONNECT tells the broker the largest
// packet the client takes (`kMaxPacketBytes`), and a packet announcing more is
// never read: the connection is dropped at its header, so no packet costs more
// than that much memory, whatever the broker sends. Every callback only posts to
// the loop's inbox, so the handler, the topic set and every subscribe call stay
// on the loop thread; packets the loop thread makes are queued for the network
// thread, the connection's one writer. Subscriptions are sent again after each
// connection, the topics kept from the last run included. "remoteRegistration"
// fires once, at the first connection. A message on a topic no longer subscribed
// is dropped, so an unsubscribe ends delivery at once. The password goes to the
// broker only, never to a log.
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "runtime/Inbox.h"
#include "runtime/Result.h"
#include "runtime/desktop/DesktopPush.h"
#include "runtime/desktop/MqttWire.h"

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
  // An alert with its topic and header fits many times over.
  static constexpr size_t kMaxPacketBytes = 4096;

  // "mqtt://HOST:PORT" with a loopback HOST (127.0.0.1, localhost or [::1]);
  // a failure with the reason otherwise. No user or password in the address.
  static Result<MqttPushOptions> parseUrl(const std::string& url);

  // A failure with the reason when the client cannot be made. Connecting starts
  // at registerForPush; the topics kept in `topicsFile` are subscribed then.
  static Result<std::unique_ptr<MqttPush>> create(const MqttPushOptions& options, Timers& timers, Inbox& inbox,
                                                  std::filesystem::path topicsFile = {});
  ~MqttPush() override;

  void registerForPush(std::function<void(const PushEvent&)> handler) override;
  void subscribe(const std::string& topic) override;
  void unsubscribe(const std::string& topic) override;

  bool connected() const { return connected_; }
  int connections() const { return connections_; }  // successful connections so far
  int refusals() const { return refusals_; }        // connections the broker refused
  int attempts() const { return attempts_; }        // connections tried (any thread)
  int oversized() const { return oversized_; }      // connections dropped for a packet too large
  // Topics the broker confirmed on this connection.
  const std::set<std::string>& atBroker() const { return atBroker_; }

 private:
  MqttPush(Timers& timers, Inbox& inbox, MqttPushOptions options, std::filesystem::path topicsFile);
  Result<> start();

  // Loop thread, directly or from posted work.
  void onConnected(int reason);
  void onDisconnected(bool wasAccepted);
  void onMessage(const std::string& topic, const std::string& payload);
  void onAck(bool subscribe, uint16_t id, uint8_t reason);
  void queue(std::string packet);
  uint16_t nextId();

  // Network thread.
  void run();
  int connectSocket();
  // One connection from CONNECT to its end; whether the broker accepted it.
  bool session(int fd);
  bool sendAll(int fd, const std::string& bytes);
  // Handles one packet from the broker; false ends the connection.
  bool handle(int fd, const mqtt::Packet& p, bool& accepted);
  void post(std::function<void(MqttPush&)> work);
  void wake();
  bool stopping();

  Inbox& inbox_;
  MqttPushOptions options_;
  std::string clientId_;
  bool started_ = false;
  bool connected_ = false;
  int connections_ = 0;
  int refusals_ = 0;
  int oversized_ = 0;
  uint16_t lastId_ = 0;
  std::map<uint16_t, std::string> pending_;  // packet id → topic, this connection's
  std::set<std::string> atBroker_;
  std::atomic<int> attempts_{0};
  std::thread thread_;
  int wakeRead_ = -1, wakeWrite_ = -1;
  std::mutex mutex_;
  std::condition_variable stopCv_;
  bool stopping_ = false;         // under mutex_
  std::vector<std::string> out_;  // under mutex_: packets for the network thread, cleared at each connection
  // Posted work holds a weak copy: it does nothing once this object is gone.
  std::shared_ptr<MqttPush*> alive_;
};

}  // namespace rt
