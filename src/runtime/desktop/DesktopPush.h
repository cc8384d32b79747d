#pragma once
// Push notifications on the desktop without a broker: registering stores the
// handler and, shortly after, on the loop thread, delivers the
// "remoteRegistration" event a phone would get. Events come in through deliver()
// (from a driver script). Topics are reported on standard error and, given a
// file, kept there, so that they hold across runs as a phone's push service
// keeps its topic subscriptions: the set stored is the set in force at the next
// start. MqttPush builds on it to take events from a broker.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "runtime/Platform.h"
#include "runtime/Timers.h"

namespace rt {

class DesktopPush : public Push {
 public:
  // `topicsFile` empty: topics in memory only. A stored topic that is not a
  // valid one is dropped on reading.
  explicit DesktopPush(Timers& timers, std::filesystem::path topicsFile = {});

  void registerForPush(std::function<void(const PushEvent&)> handler) override;
  void subscribe(const std::string& topic) override;
  void unsubscribe(const std::string& topic) override;

  // Hands an event to the app's handler; false when nothing registered yet.
  bool deliver(const PushEvent& event);
  const std::set<std::string>& topics() const { return topics_; }

  static constexpr int64_t kRegistrationDelayMs = 100;
  static constexpr size_t kMaxStoredTopics = 256;

  // Push topics are device ids: letters, digits and "-_.~%" (as on the phones'
  // providers), so that no id can widen a subscription with MQTT wildcards.
  static bool validTopic(const std::string& topic);

 protected:
  void setHandler(std::function<void(const PushEvent&)> handler) { handler_ = std::move(handler); }
  Timers& timers() { return timers_; }

 private:
  void store();

  Timers& timers_;
  std::function<void(const PushEvent&)> handler_;
  Timer registration_;
  std::set<std::string> topics_;
  std::filesystem::path topicsFile_;
};

}  // namespace rt
