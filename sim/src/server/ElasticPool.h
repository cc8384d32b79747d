#pragma once
// The HTTP library's task queue for one server: each connection runs on a
// thread of its own, started when no thread is free, up to a cap; beyond it
// connections wait for a thread. An idle connection then holds one thread
// until the server's idle time-out closes it, and never holds up the others
// the way a small fixed pool does.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <httplib.h>

class ElasticPool : public httplib::TaskQueue {
 public:
  explicit ElasticPool(std::size_t maxThreads) : max_(maxThreads) {}
  ~ElasticPool() override;

  void enqueue(std::function<void()> fn) override;
  void shutdown() override;

 private:
  void work();

  std::size_t max_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  std::size_t idle_ = 0;
  bool stopping_ = false;
};
