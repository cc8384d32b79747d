#pragma once
// A fake MQTT 5 broker on a loopback port for the push client's tests. One thread
// takes one connection at a time, reads its CONNECT (counting those that carry a
// password) and hands the connection to what the test scripts; when the script
// returns, the connection is closed. It speaks only what a script sends: CONNACK,
// SUBACK, PUBLISH and whatever bytes a fault needs.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace rt::test {

namespace broker {
std::string varint(uint64_t v);
std::string connack(uint8_t reason = 0);
std::string suback(uint16_t id, uint8_t reason = 1);
// A PUBLISH of `payload` on `topic`, at QoS 0 or, with an id, QoS 1.
std::string publish(const std::string& topic, const std::string& payload, uint16_t qos1Id = 0);
// One packet from `fd`: its first byte and body; false when the peer is gone or
// its length field runs past four bytes.
bool readPacket(int fd, uint8_t& first, std::string& body);
}  // namespace broker

class ScriptedBroker {
 public:
  class Session {
   public:
    int number() const { return number_; }  // 1 for the first connection
    // The next packet from the client; false when it is gone.
    bool read(uint8_t& first, std::string& body);
    // False once the client is gone.
    bool send(const std::string& bytes);
    // Reads up to the client's SUBSCRIBE and acknowledges it: its topic, or "" when the client left first.
    std::string subscription();
    // Waits for the test's release(); its kind, or -1 when the broker stops first.
    int held();
    // Reads and drops what the client sent so far, without waiting.
    void drain();

   private:
    friend class ScriptedBroker;
    Session(ScriptedBroker& broker, int fd, int number) : broker_(broker), fd_(fd), number_(number) {}
    ScriptedBroker& broker_;
    int fd_;
    int number_;
  };

  explicit ScriptedBroker(std::function<void(Session&)> play);
  ~ScriptedBroker();
  ScriptedBroker(const ScriptedBroker&) = delete;
  ScriptedBroker& operator=(const ScriptedBroker&) = delete;

  int port() const { return port_; }
  int connects() const { return connects_; }    // CONNECT packets read
  int passwords() const { return passwords_; }  // of those, the ones carrying a password
  bool holding() const;                         // a session waits in held()
  // Ends the wait of the session in held() with `kind`.
  void release(int kind);

 private:
  void serve();

  std::function<void(Session&)> play_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<int> current_{-1};
  std::atomic<int> connects_{0}, passwords_{0};
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  bool stop_ = false;     // under mutex_
  bool holding_ = false;  // under mutex_
  int released_ = -1;     // under mutex_: the kind given, -1 while none
  std::thread thread_;
};

}  // namespace rt::test
