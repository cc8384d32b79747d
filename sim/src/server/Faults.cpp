/*
 * Keeps a table of faults by path, shared between the threads that set them and those serving
 * requests. take() hands out a copy and counts it down, while wait() sleeps until its time passes
 * or clear() or stop() interrupts it.
 */
#include "server/Faults.h"

#include <chrono>

std::optional<Fault::Kind> Fault::kindFromText(const std::string& text) {
  if (text == "delay") return Kind::Delay;
  if (text == "drop") return Kind::Drop;
  if (text == "amp") return Kind::Amp;
  if (text == "pct") return Kind::Percent;
  if (text == "garbage") return Kind::Garbage;
  if (text == "noextra") return Kind::NoExtra;
  if (text == "hang") return Kind::Hang;
  return std::nullopt;
}

void Faults::set(const std::string& path, Fault fault) {
  std::lock_guard lock(mutex_);
  faults_[path] = fault;
}

void Faults::clear(const std::string& path) {
  {
    std::lock_guard lock(mutex_);
    if (path.empty())
      faults_.clear();
    else
      faults_.erase(path);
    // Gives waiters a lasting sign that a clear happened; a bare wake-up would fail their
    // condition. Clearing one path ends the waits of all paths.
    ++generation_;
  }
  wake_.notify_all();
}

std::optional<Fault> Faults::take(const std::string& path) {
  std::lock_guard lock(mutex_);
  if (faults_.empty()) return std::nullopt;
  // The exact path wins, then the same path with its trailing "/" toggled, then "*": "/a/" tries
  // "/a/", "/a", "*".
  for (const std::string& key :
       {path, path.size() > 1 && path.back() == '/' ? path.substr(0, path.size() - 1) : path + "/", std::string("*")}) {
    const auto it = faults_.find(key);
    if (it == faults_.end()) continue;
    Fault f = it->second;
    // A count of 2 serves two requests and is then erased; -1 is never counted down.
    if (it->second.remaining > 0 && --it->second.remaining == 0) faults_.erase(it);
    return f;
  }
  return std::nullopt;
}

bool Faults::wait(long ms) {
  std::unique_lock lock(mutex_);
  const long start = generation_;
  auto interrupted = [&] { return stopping_ || generation_ != start; };
  if (ms <= 0) {
    wake_.wait(lock, interrupted);
    return false;
  }
  // wait_for returns the condition's value, so the negation is true only when the full time passed
  // undisturbed.
  return !wake_.wait_for(lock, std::chrono::milliseconds(ms), interrupted);
}

void Faults::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
}
