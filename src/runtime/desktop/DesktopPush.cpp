/*
 * Keeps a set of topics mirrored in a file and passes push events to one registered handler.
 * Construction sweeps leftover temporaries and loads the stored topics; later, each change to the
 * set rewrites the whole file. The delayed registration event takes the same path through
 * deliver() as events handed in from outside.
 */
#include "runtime/desktop/DesktopPush.h"

#include "runtime/backend/BackendLog.h"
#include "runtime/desktop/AtomicFile.h"
#include "runtime/desktop/EscapedLines.h"

namespace rt {

DesktopPush::DesktopPush(Timers& timers, std::filesystem::path topicsFile)
    : timers_(timers), topicsFile_(std::move(topicsFile)) {
  if (topicsFile_.empty()) return;
  removeStaleTemps(topicsFile_);
  const auto text = readDataFile(topicsFile_);
  if (!text) backendLog("push: " + topicsFile_.string() + " " + text.reason() + "; read as empty");
  // The first test is a refused or failed read, the second a file that does not exist yet; both
  // start with no topics.
  if (!text || !text.value()) return;
  for (const auto& f : decodeLines(*text.value()))
    if (f.size() == 1 && validTopic(f[0]) && topics_.size() < kMaxStoredTopics) topics_.insert(f[0]);
  if (!topics_.empty()) backendLog("push: " + std::to_string(topics_.size()) + " topics kept from the last run");
}

bool DesktopPush::validTopic(const std::string& topic) {
  if (topic.empty() || topic.size() > 200) return false;
  for (unsigned char c : topic) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
              c == '.' || c == '~' || c == '%';
    if (!ok) return false;
  }
  return true;
}

void DesktopPush::store() {
  if (topicsFile_.empty()) return;
  std::string text;
  for (const auto& topic : topics_) text += encodeLine({topic});
  // A failed write is only logged: the set in memory stays changed, and the next change writes it
  // whole again.
  if (auto written = replaceFile(topicsFile_, text, 0600); !written) backendLog("push: " + written.reason());
}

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
  if (!validTopic(topic)) {
    backendLog("push: refused a topic that is not a device id");
    return;
  }
  // A topic already held passes at the limit: with 256 stored, repeating one is accepted and a new
  // one refused.
  if (topics_.size() >= kMaxStoredTopics && !topics_.count(topic)) {
    backendLog("push: refused a topic beyond " + std::to_string(kMaxStoredTopics));
    return;
  }
  // insert() tells whether the topic is new, so repeating a subscription does not rewrite the
  // file.
  if (topics_.insert(topic).second) store();
  backendLog("push: subscribed to topic " + topic);
}

void DesktopPush::unsubscribe(const std::string& topic) {
  if (!validTopic(topic)) return;
  if (topics_.erase(topic)) store();
  backendLog("push: unsubscribed from topic " + topic);
}

}  // namespace rt
