#pragma once
// The devices' own clock: a thread that, a few times a second, advances
// every device, lets each reporting device report every few seconds and
// record a sample every minute, lets devices take the publish-state records
// whose delay has run out, brings in devices whose automatic activation
// is due, and lets set-up devices onto their home network when their time comes.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "world/World.h"

class DeviceTicker {
 public:
  static constexpr int kTickMs = 200;
  static constexpr int kReportSeconds = 5;
  static constexpr int kSampleSeconds = 60;

  explicit DeviceTicker(World& world) : world_(world) {}
  ~DeviceTicker() { stop(); }

  void start();
  void stop();
  // One step of dt real seconds; with the world's lock held.
  void step(double dtReal);
  // Runs at the end of every step, with the world's lock held. Set before start().
  void afterStep(std::function<void(World&)> hook) { afterStep_ = std::move(hook); }

 private:
  World& world_;
  std::function<void(World&)> afterStep_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
};
