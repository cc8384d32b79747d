#pragma once
// One line per request in DIR/requests.log: local time with milliseconds,
// the server that took it, and the target with every secret value masked.
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>

class RequestLog {
public:
  explicit RequestLog(const std::string& path);

  void write(std::string_view server, std::string_view rawTarget, std::string_view note = {});
  const std::string& path() const { return path_; }

private:
  std::mutex mutex_;
  std::string path_;
  std::ofstream out_;
};
