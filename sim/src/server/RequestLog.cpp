#include "server/RequestLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "text/LogMask.h"

RequestLog::RequestLog(const std::string& path) : path_(path), out_(path, std::ios::app) {}

void RequestLog::write(std::string_view server, std::string_view rawTarget, std::string_view note) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm p{};
  localtime_r(&t, &p);
  char stamp[80];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d.%03d", p.tm_year + 1900, p.tm_mon + 1, p.tm_mday,
                p.tm_hour, p.tm_min, p.tm_sec, static_cast<int>(ms));
  std::string line = stamp;
  line += ' ';
  line += server;
  line += ' ';
  line += LogMask::maskTarget(rawTarget);
  if (!note.empty()) {
    line += " [";
    line += note;
    line += ']';
  }
  line += '\n';
  std::lock_guard lock(mutex_);
  out_ << line;
  out_.flush();
}
