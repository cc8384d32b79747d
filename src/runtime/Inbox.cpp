#include "runtime/Inbox.h"

namespace rt {

void Inbox::post(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
  }
  if (wake_) wake_();
}

int Inbox::runPosted() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(queue_);
  }
  // Work posted while this batch runs waits for the next turn.
  for (auto& work : batch) work();
  return int(batch.size());
}

}  // namespace rt
