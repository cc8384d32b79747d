#pragma once
// Work handed to the loop thread by a backend's own thread (the push provider's
// network thread). post() may be called from any thread; the loop runs posted
// work in the order posted, on its thread, at its next turn, and a post wakes a
// loop that is waiting for input. Work that must not outlive its poster checks
// a token of its own: the inbox cannot take back what was posted.
#include <functional>
#include <mutex>
#include <vector>

namespace rt {

class Inbox {
 public:
  // `wake` interrupts the loop's wait; called from the posting thread, outside
  // the inbox's lock. Set once, before any thread posts.
  void setWake(std::function<void()> wake) { wake_ = std::move(wake); }

  void post(std::function<void()> work);
  // Loop thread: runs what was posted so far; returns how many ran.
  int runPosted();

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
  std::function<void()> wake_;
};

}  // namespace rt
