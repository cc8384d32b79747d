#pragma once
// Push notifications on the desktop without a broker: registering stores the
// handler and, shortly after, on the loop thread, delivers the
// "remoteRegistration" event a phone would get. Events come in through deliver()
// (from a driver script). Topics are kept in memory and reported on standard
// error. MqttPush builds on it to take events from a broker.
#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "runtime/Platform.h"
#include "runtime/Timers.h"

namespace rt {

class DesktopPush : public Push {
 public:
  explicit DesktopPush(Timers& timers) : timers_(timers) {}

  void registerForPush(std::function<void(const PushEvent&)> handler) override;
  void subscribe(const std::string& topic) override;
  void unsubscribe(const std::string& topic) override;

  // Hands an event to the app's handler; false when nothing registered yet.
  bool deliver(const PushEvent& event);
  const std::set<std::string>& topics() const { return topics_; }

  static constexpr int64_t kRegistrationDelayMs = 100;

 protected:
  void setHandler(std::function<void(const PushEvent&)> handler) { handler_ = std::move(handler); }

 private:
  Timers& timers_;
  std::function<void(const PushEvent&)> handler_;
  Timer registration_;
  std::set<std::string> topics_;
};

}  // namespace rt
