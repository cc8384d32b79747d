#pragma once
// A network for tests: replies are scripted per address pattern (a URL contains it),
// newest rule first; each request is recorded whole. A reply lands at the next
// `poll()` once its virtual delay has passed; a "never" reply stays open forever,
// unless a bound is set: then a request whose reply is not due within the bound
// fails, once, as a transport error when the bound passes, as the real client's
// does. Addresses that no rule matches fail as transport errors.
#include <deque>
#include <optional>
#include <vector>

#include "runtime/Clock.h"
#include "runtime/Http.h"

namespace rt {

class ScriptedHttp : public Http {
 public:
  struct Reply {
    std::string body;
    bool transportError = false;
    bool never = false;
    long status = 200;
    int64_t delayMs = 0;
  };

  explicit ScriptedHttp(const Clock& clock) : clock_(clock) {}

  // `times` 0: the rule stays; otherwise it serves that many requests.
  void on(const std::string& pattern, Reply reply, int times = 0);
  void reply(const std::string& pattern, const std::string& body, int times = 0) { on(pattern, Reply{body}, times); }
  void fail(const std::string& pattern, int times = 0) { on(pattern, Reply{"", true}, times); }
  void hang(const std::string& pattern, int times = 0) { on(pattern, Reply{"", false, true}, times); }
  // Tried before the rules; returning nothing falls through to them.
  std::function<std::optional<Reply>(const std::string& url)> handler;

  // The real client's bound (rt::kReplyBoundMs) on the virtual clock; 0: none.
  void setBound(int64_t ms) { boundMs_ = ms; }

  const std::vector<std::string>& requests() const { return requests_; }
  std::vector<std::string> requestsTo(const std::string& pattern) const;
  void clearRequests() { requests_.clear(); }
  // Open requests, the ones that never answer included.
  size_t open() const { return pending_.size(); }

  void get(const std::string& url, HttpCompletion done) override;
  int poll() override;
  int inFlight() const override;  // replies ready to land now
  void wait(int) override {}
  void cancelAll() override { pending_.clear(); }

 private:
  struct Rule {
    std::string pattern;
    Reply reply;
    int remaining = 0;
  };
  struct Pending {
    uint64_t seq = 0;
    int64_t due = 0;
    bool never = false;
    HttpResult result;
    HttpCompletion done;
  };
  const Clock& clock_;
  std::vector<Rule> rules_;
  std::vector<std::string> requests_;
  std::deque<Pending> pending_;
  uint64_t nextSeq_ = 0;
  int64_t boundMs_ = 0;
};

}  // namespace rt
