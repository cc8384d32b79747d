/*
 * Builds one timestamped text line for each request and appends it to the request log, to the
 * refusal log or to both. The line is composed before the mutex is taken, so concurrent callers
 * serialize only the stream writes, and lines may land slightly out of time order.
 */
#include "server/RequestLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "text/LogMask.h"

RequestLog::RequestLog(const std::string& path, const std::string& refusedPath)
    : path_(path), out_(path, std::ios::app), refused_(refusedPath, std::ios::app) {}

std::string RequestLog::line(std::string_view server, std::string_view rawTarget, std::string_view note) const {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm p{};
  // The reentrant form fills a local struct, since line() runs without the lock.
  localtime_r(&t, &p);
  char stamp[80];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d.%03d", p.tm_year + 1900, p.tm_mon + 1, p.tm_mday,
                p.tm_hour, p.tm_min, p.tm_sec, static_cast<int>(ms));
  std::string out = stamp;
  out += ' ';
  out += server;
  out += ' ';
  out += LogMask::maskTarget(rawTarget);
  if (!note.empty()) {
    out += " [";
    out += note;
    out += ']';
  }
  out += '\n';
  return out;
}

void RequestLog::write(std::string_view server, std::string_view rawTarget, std::string_view note) {
  const std::string text = line(server, rawTarget, note);
  std::lock_guard lock(mutex_);
  out_ << text;
  out_.flush();
}

// With `logged` false the same text goes to both files under one lock; with it true only the
// refusal file gets it, so requests.log holds no second line.
void RequestLog::refused(std::string_view server, std::string_view rawTarget, std::string_view reason, bool logged) {
  const std::string text = line(server, rawTarget, "refused: " + std::string(reason));
  std::lock_guard lock(mutex_);
  if (!logged) {
    out_ << text;
    out_.flush();
  }
  refused_ << text;
  refused_.flush();
}
