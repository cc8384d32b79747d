#pragma once
// SIGINT, SIGTERM and SIGHUP end the app whatever its loop is waiting on (a
// headless loop sleeps on a condition variable that no signal wakes). The
// handler only writes a byte to a pipe; a thread of its own reads it and calls
// `onSignal`, which must be safe from any thread (a frontend's requestQuit).
// Handlers go back to the default at exec, so child processes are not affected.
// One instance at a time; the previous handlers come back when it goes.
#include <csignal>
#include <functional>
#include <thread>

namespace rt {

class QuitSignals {
 public:
  explicit QuitSignals(std::function<void()> onSignal);
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

 private:
  std::function<void()> onSignal_;
  int pipe_[2] = {-1, -1};
  struct sigaction previous_[3] = {};
  std::thread reader_;
};

}  // namespace rt
