#include "runtime/Timers.h"

#include <algorithm>
#include <vector>

namespace rt {

Timer& Timer::operator=(Timer&& o) noexcept {
  if (this != &o) {
    cancel();
    owner_ = o.owner_;
    id_ = o.id_;
    o.id_ = 0;
  }
  return *this;
}

void Timer::cancel() {
  if (owner_ && id_) owner_->cancel(id_);
  id_ = 0;
}

bool Timer::active() const { return owner_ && id_ && owner_->active(id_); }

Timer Timers::after(int64_t ms, std::function<void()> fn) {
  uint64_t id = nextId_++;
  timers_[id] = Entry{clock_.now() + std::max<int64_t>(ms, 0), 0, 0, turn_, std::move(fn)};
  return Timer(this, id);
}

Timer Timers::every(int64_t ms, std::function<void()> fn, int count) {
  uint64_t id = nextId_++;
  int64_t period = std::max<int64_t>(ms, 1);
  timers_[id] = Entry{clock_.now() + period, period, std::max(count, 0), turn_, std::move(fn)};
  return Timer(this, id);
}

void Timers::cancel(uint64_t id) { timers_.erase(id); }

bool Timers::active(uint64_t id) const { return timers_.count(id) > 0; }

std::optional<int64_t> Timers::nextDue() const {
  std::optional<int64_t> best;
  for (auto& [id, e] : timers_)
    if (!best || e.due < *best) best = e.due;
  return best;
}

int Timers::runDue() {
  const int64_t now = clock_.now();
  const uint64_t pass = turn_++;
  // Due timers that were scheduled before this pass, earliest first, then by age.
  std::vector<std::pair<int64_t, uint64_t>> due;
  for (auto& [id, e] : timers_)
    if (e.due <= now && e.turn <= pass) due.emplace_back(e.due, id);
  std::sort(due.begin(), due.end());
  int fired = 0;
  for (auto& [when, id] : due) {
    auto it = timers_.find(id);
    if (it == timers_.end()) continue;  // cancelled by an earlier callback
    std::function<void()> fn;
    Entry& e = it->second;
    if (e.period == 0 || e.remaining == 1) {
      fn = std::move(e.fn);
      timers_.erase(it);  // off the schedule before it runs
    } else {
      if (e.remaining > 1) --e.remaining;
      e.due += e.period;
      if (e.due <= now) e.due = now + e.period;  // skip ticks missed while stalled
      e.turn = turn_;
      fn = e.fn;  // a copy: the callback may cancel its own timer
    }
    ++fired;
    running_ = id;
    fn();
    running_ = 0;
  }
  return fired;
}

}  // namespace rt
