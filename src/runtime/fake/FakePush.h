#pragma once
// Push notifications for tests: `deliver` plays an event at once; every subscribe
// and unsubscribe is recorded, and `topics` is the set in force.
#include <set>
#include <vector>

#include "runtime/Platform.h"

namespace rt {

class FakePush : public Push {
 public:
  void registerForPush(std::function<void(const PushEvent&)> handler) override {
    handler_ = std::move(handler);
    ++registrations;
  }
  void subscribe(const std::string& topic) override {
    subscribed.push_back(topic);
    topics.insert(topic);
  }
  void unsubscribe(const std::string& topic) override {
    unsubscribed.push_back(topic);
    topics.erase(topic);
  }
  void deliver(const PushEvent& e) {
    if (handler_) handler_(e);
  }
  int registrations = 0;
  std::vector<std::string> subscribed, unsubscribed;
  std::set<std::string> topics;

 private:
  std::function<void(const PushEvent&)> handler_;
};

}  // namespace rt
