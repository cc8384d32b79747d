#pragma once
// One-shot and repeating timers on the loop's clock. `Timer` is the owner's handle:
// cancelling it twice, after it fired, or when empty does nothing, and destroying
// it cancels it, so a timer whose owner is gone never fires. A one-shot timer is
// off the schedule before its callback runs (the callback may start it again); a
// timer started inside a callback fires no earlier than the next turn of the loop.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "runtime/Clock.h"

namespace rt {

class Timers;

class Timer {
 public:
  Timer() = default;
  Timer(Timers* owner, uint64_t id) : owner_(owner), id_(id) {}
  Timer(Timer&& o) noexcept : owner_(o.owner_), id_(o.id_) { o.id_ = 0; }
  Timer& operator=(Timer&& o) noexcept;
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  ~Timer() { cancel(); }

  void cancel();
  bool active() const;
  explicit operator bool() const { return active(); }

 private:
  Timers* owner_ = nullptr;
  uint64_t id_ = 0;
};

class Timers {
 public:
  explicit Timers(const Clock& clock) : clock_(clock) {}
  Timers(const Timers&) = delete;
  Timers& operator=(const Timers&) = delete;

  [[nodiscard]] Timer after(int64_t ms, std::function<void()> fn);
  // `count` 0: until cancelled.
  [[nodiscard]] Timer every(int64_t ms, std::function<void()> fn, int count = 0);

  void cancel(uint64_t id);
  bool active(uint64_t id) const;
  // Takes the timer whose callback is running off the schedule (a repeating
  // timer ending itself); nothing outside a callback.
  void cancelCurrent() {
    if (running_) cancel(running_);
  }
  std::optional<int64_t> nextDue() const;
  // Fires every timer due at the clock's present time; returns how many fired.
  int runDue();
  size_t size() const { return timers_.size(); }

 private:
  struct Entry {
    int64_t due = 0;
    int64_t period = 0;  // 0: one-shot
    int remaining = 0;   // repeats left; 0: no limit
    uint64_t turn = 0;   // runDue pass in which it was scheduled
    std::function<void()> fn;
  };
  const Clock& clock_;
  std::map<uint64_t, Entry> timers_;
  uint64_t nextId_ = 1;
  uint64_t turn_ = 0;
  uint64_t running_ = 0;  // id whose callback runs now
};

}  // namespace rt
