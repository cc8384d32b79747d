#include "runtime/desktop/DesktopPush.h"

#include "runtime/desktop/BackendLog.h"

namespace rt {

void DesktopPush::registerForPush(std::function<void(const PushEvent&)> handler) {
  handler_ = std::move(handler);
  registration_ = timers_.after(kRegistrationDelayMs, [this] { deliver(PushEvent{"remoteRegistration", ""}); });
}

bool DesktopPush::deliver(const PushEvent& event) {
  if (!handler_) return false;
  // A copy: the handler may register again and replace itself.
  auto handler = handler_;
  handler(event);
  return true;
}

void DesktopPush::subscribe(const std::string& topic) {
  topics_.insert(topic);
  backendLog("push: subscribed to topic " + topic);
}

void DesktopPush::unsubscribe(const std::string& topic) {
  topics_.erase(topic);
  backendLog("push: unsubscribed from topic " + topic);
}

}  // namespace rt
