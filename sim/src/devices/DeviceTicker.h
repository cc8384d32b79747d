#pragma once
// The devices' own clock: a thread that, a few times a second, advances
// every device, lets each reporting device report every few seconds and
// record a sample every minute, and brings in devices whose automatic
// activation is due.
#include <condition_variable>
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

private:
  World& world_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
};
