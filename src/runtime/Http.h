#pragma once
// Asynchronous HTTP GET. Completions run on the loop thread, from `poll()`, with
// the reply text or a transport-error flag (no connection, refused, timed out,
// certificate refused). Implementations bound connect and total time, so a server
// that never answers cannot pile up open requests.
#include <cstdint>
#include <functional>
#include <string>

namespace rt {

struct HttpResult {
  bool transportError = false;
  long status = 0;
  std::string body;
  std::string contentType;
  std::string error;  // what went wrong, for logs
};

using HttpCompletion = std::function<void(const HttpResult&)>;

class Http {
 public:
  virtual ~Http() = default;
  virtual void get(const std::string& url, HttpCompletion done) = 0;
  // Runs the completions of finished requests; returns the number still open.
  virtual int poll() = 0;
  virtual int inFlight() const = 0;
  // Blocks until network activity or `ms` elapse.
  virtual void wait(int ms) = 0;
  // Drops every open request without running its completion.
  virtual void cancelAll() = 0;
};

}  // namespace rt
