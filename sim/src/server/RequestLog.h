#pragma once
// One line per request in DIR/requests.log: local time with milliseconds,
// the server that took it, and the target with every secret value masked.
// A request refused for its form (or its unknown path) also gets a line in
// DIR/refused.log, with the reason: a test run can then fail on any.
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>

class RequestLog {
 public:
  RequestLog(const std::string& path, const std::string& refusedPath);

  void write(std::string_view server, std::string_view rawTarget, std::string_view note = {});
  // `logged`: the request has its line in requests.log already.
  void refused(std::string_view server, std::string_view rawTarget, std::string_view reason, bool logged = false);
  const std::string& path() const { return path_; }

 private:
  std::string line(std::string_view server, std::string_view rawTarget, std::string_view note) const;

  std::mutex mutex_;
  std::string path_;
  std::ofstream out_;
  std::ofstream refused_;
};
