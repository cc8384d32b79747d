#pragma once
// Asynchronous HTTP GET. Completions run on the loop thread, from `poll()`, with
// the reply text or a transport-error flag. Implementations bound connect and
// total time, so a server that never answers cannot pile up open requests; the
// total bound is one an honest peer meets however slow (a reply within two
// minutes is taken), so a late reply is never told as a failure.
//
// Each get() puts its request on the wire at most once: nothing is re-sent, not
// even on a kept connection that turns out dead. Failed calls (transportError)
// are: no connection, refused, timed out, certificate refused, the connection
// closed before the whole reply, a redirect (3xx; none is followed), a reply
// longer than the size bound. A failed call carries no body.
#include <cstdint>
#include <functional>
#include <string>

namespace rt {

// The bounds of every call: the connection made within 10 s, the whole reply
// within 150 s. A call past its bound ends once, as a transport error.
inline constexpr long kConnectBoundMs = 10000;
inline constexpr long kReplyBoundMs = 150000;

struct HttpResult {
  bool transportError = false;
  long status = 0;  // also kept for a refused redirect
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
