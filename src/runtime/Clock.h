#pragma once
// Milliseconds since start. Real in a normal run; virtual in tests and in `--fast`
// runs, where the loop moves it on to the next timer when nothing else is pending.
#include <chrono>
#include <cstdint>

namespace rt {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t now() const = 0;
  virtual bool isVirtual() const { return false; }
};

class RealClock : public Clock {
 public:
  int64_t now() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class VirtualClock : public Clock {
 public:
  int64_t now() const override { return now_; }
  bool isVirtual() const override { return true; }
  void advanceTo(int64_t t) {
    if (t > now_) now_ = t;
  }
  void advance(int64_t ms) { advanceTo(now_ + ms); }

 private:
  int64_t now_ = 0;
};

}  // namespace rt
