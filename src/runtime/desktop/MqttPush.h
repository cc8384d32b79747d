#pragma once
// Push notifications on the desktop through an MQTT broker (Eclipse Mosquitto),
// spoken as MQTT 5 by this class over one TCP connection. The app's push topic T
// is the broker topic "zelvo/devices/T"; each message on it is the alert text of
// a "remote" event. A network thread of this class connects, reads and writes;
// the loop thread decides when it connects again. A session fails when the
// broker does not accept the CONNECT, when it breaks MQTT (a malformed or too
// large packet, one not allowed at that point, an acknowledgement of nothing
// asked), or when the connection ends less than `kGoodSessionMs` after the
// CONNACK; the wait before the next connection then doubles from
// `reconnectMinMs` up to `reconnectMaxMs`, each wait drawn within a quarter of
// its step either side (bytes from `Random`), and a good session starts the
// ladder again. What it reads is bounded: CONNECT tells the broker the largest
// packet the client takes (`kMaxPacketBytes`), and a packet announcing more is
// never read: the connection is dropped at its header, so no packet costs more
// than that much memory, whatever the broker sends. Messages wait for the loop
// in a queue of the newest `kMaxQueuedAlerts`: under a flood the oldest give
// way, the loop delivers at most that many in one turn, and what was dropped is
// counted in one log line a second at most. Every other callback only posts to
// the loop's inbox, a bounded number per connection, so the handler, the topic
// set and every subscribe call stay on the loop thread; packets the loop thread
// makes are queued for the network thread, the connection's one writer.
// Subscriptions are sent again after each connection, the topics kept from the
// last run included. "remoteRegistration" fires once, at the first connection.
// A message on a topic no longer subscribed is dropped, so an unsubscribe ends
// delivery at once. The password goes to the broker only, never to a log.
#include <atomic>
#include <condition_variable>
#include <deque>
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
  int reconnectMinMs = 1000;
  int reconnectMaxMs = 300000;
};

class MqttPush : public DesktopPush {
 public:
  static constexpr const char* kTopicPrefix = "zelvo/devices/";
  static constexpr size_t kMaxAlertBytes = 1024;
  // An alert with its topic and header fits many times over.
  static constexpr size_t kMaxPacketBytes = 4096;
  // Messages read and not yet delivered: the newest are kept.
  static constexpr size_t kMaxQueuedAlerts = 16;
  // A session accepted and up this long (one keep-alive) was a good one.
  static constexpr int64_t kGoodSessionMs = 30000;
  static constexpr int64_t kDropLogMs = 1000;

  // "mqtt://HOST:PORT" with a loopback HOST (127.0.0.1, localhost or [::1]);
  // a failure with the reason otherwise. No user or password in the address.
  static Result<MqttPushOptions> parseUrl(const std::string& url);

  // A failure with the reason when the client cannot be made. Connecting starts
  // at registerForPush; the topics kept in `topicsFile` are subscribed then.
  static Result<std::unique_ptr<MqttPush>> create(const MqttPushOptions& options, Timers& timers, Inbox& inbox,
                                                  Random& random, std::filesystem::path topicsFile = {});
  ~MqttPush() override;

  void registerForPush(std::function<void(const PushEvent&)> handler) override;
  void subscribe(const std::string& topic) override;
  void unsubscribe(const std::string& topic) override;

  bool connected() const { return connected_; }
  int connections() const { return connections_; }        // successful connections so far
  int refusals() const { return refusals_; }              // connections the broker refused
  int attempts() const { return attempts_; }              // connections tried (any thread)
  int oversized() const { return oversized_; }            // connections dropped for a packet too large
  int64_t received() const { return received_; }          // messages read (any thread)
  uint64_t dropped() const;                               // messages not delivered: a flood's oldest, too long ones
  bool reconnecting() const { return bool(reconnect_); }  // waiting to connect again
  int64_t lastWaitMs() const { return lastWaitMs_; }      // the last wait chosen before connecting again
  // Topics the broker confirmed on this connection.
  const std::set<std::string>& atBroker() const { return atBroker_; }

 private:
  struct Alert {
    std::string topic, payload;
  };
  // A packet for the network thread; `ackId` names the SUBACK or UNSUBACK it asks for.
  struct Outgoing {
    std::string bytes;
    uint16_t ackId = 0;
  };
  // How a connection attempt ended, told by the network thread.
  struct SessionEnd {
    int connectError = 0;      // no TCP connection: its errno
    bool accepted = false;     // the broker accepted the CONNECT
    bool brokerFault = false;  // ended because the broker broke MQTT
  };
  // The network thread's view of one connection.
  struct Connection {
    int fd = -1;
    bool accepted = false;
    std::set<uint16_t> awaiting;  // ids of the SUBSCRIBE and UNSUBSCRIBE packets sent, not yet acknowledged
  };
  enum class Next { Go, End, Fault };

  MqttPush(Timers& timers, Inbox& inbox, Random& random, MqttPushOptions options, std::filesystem::path topicsFile);
  Result<> start();

  // Loop thread, directly or from posted work.
  void onConnected(int reason);
  void onSessionEnded(const SessionEnd& end);
  void onMessage(const std::string& topic, const std::string& payload);
  void onAck(bool subscribe, uint16_t id, uint8_t reason);
  void deliverQueued();
  void logDrops();
  void connectAgain();
  void queue(std::string packet, uint16_t ackId = 0);
  uint16_t nextId();

  // Network thread.
  void run();
  int connectSocket();
  // One connection from CONNECT to its end.
  SessionEnd session(int fd);
  bool sendAll(int fd, const std::string& bytes);
  // Handles one packet from the broker.
  Next handle(Connection& c, const mqtt::Packet& p);
  void queueAlert(std::string topic, std::string payload);
  void post(std::function<void(MqttPush&)> work);
  void wake();
  bool stopping();

  Inbox& inbox_;
  Random& random_;
  MqttPushOptions options_;
  std::string clientId_;
  bool started_ = false;
  bool connected_ = false;
  int connections_ = 0;
  int refusals_ = 0;
  int oversized_ = 0;
  bool reportedNoBroker_ = false;
  uint16_t lastId_ = 0;
  std::map<uint16_t, std::string> pending_;  // packet id → topic, this connection's
  std::set<std::string> atBroker_;
  int rung_ = 0;  // the next wait's step: the least wait times 2^rung_
  int64_t lastWaitMs_ = 0;
  Timer reconnect_;      // the wait before the next connection
  Timer goodSession_;    // runs while an accepted session is younger than kGoodSessionMs
  bool lasted_ = false;  // the accepted session on now has lasted kGoodSessionMs
  uint64_t tooLong_ = 0;
  uint64_t loggedFlooded_ = 0, loggedTooLong_ = 0;
  Timer dropLog_;  // a drop line went out less than kDropLogMs ago
  std::atomic<int> attempts_{0};
  std::atomic<int64_t> received_{0};
  std::thread thread_;
  int wakeRead_ = -1, wakeWrite_ = -1;
  mutable std::mutex mutex_;
  std::condition_variable threadCv_;
  bool stopping_ = false;        // under mutex_
  bool connectNow_ = true;       // under mutex_: the network thread may connect
  std::vector<Outgoing> out_;    // under mutex_: packets for the network thread, cleared at each connection
  std::deque<Alert> alerts_;     // under mutex_: read, not yet taken by the loop; at most kMaxQueuedAlerts
  bool deliveryPosted_ = false;  // under mutex_: a deliverQueued waits in the inbox
  uint64_t flooded_ = 0;         // under mutex_: alerts that gave way to newer ones
  // Posted work holds a weak copy: it does nothing once this object is gone.
  std::shared_ptr<MqttPush*> alive_;
};

}  // namespace rt
