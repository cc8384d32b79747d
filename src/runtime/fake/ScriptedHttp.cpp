/*
 * The outcome of a request is settled in get and queued with a due time; poll only hands over what
 * is due, so rules or a bound changed later leave open requests alone. Replies due at one poll
 * land in request order, whatever their due times.
 */
#include "runtime/fake/ScriptedHttp.h"

namespace rt {

void ScriptedHttp::on(const std::string& pattern, Reply reply, int times) {
  rules_.push_back(Rule{pattern, std::move(reply), times});
}

std::vector<std::string> ScriptedHttp::requestsTo(const std::string& pattern) const {
  std::vector<std::string> out;
  for (auto& r : requests_)
    if (r.find(pattern) != std::string::npos) out.push_back(r);
  return out;
}

void ScriptedHttp::get(const std::string& url, HttpCompletion done) {
  requests_.push_back(url);
  std::optional<Reply> chosen;
  if (handler) chosen = handler(url);
  if (!chosen) {
    for (auto it = rules_.rbegin(); it != rules_.rend(); ++it) {
      if (url.find(it->pattern) == std::string::npos) continue;
      chosen = it->reply;
      // base() points one past the reverse iterator's element, hence the next; the erase
      // invalidates the iterator, so the loop must end here.
      if (it->remaining > 0 && --it->remaining == 0) rules_.erase(std::next(it).base());
      break;
    }
  }
  Reply r = chosen.value_or(Reply{"", true});
  Pending p;
  p.seq = nextSeq_++;
  p.due = clock_.now() + r.delayMs;
  p.never = r.never;
  p.result.transportError = r.transportError;
  p.result.status = r.transportError ? 0 : r.status;
  p.result.body = r.body;
  if (r.transportError) p.result.error = "scripted transport error";
  // With a bound of 100, a delay of 100 lands as scripted, while 101 fails at 100.
  if (boundMs_ > 0 && (r.never || r.delayMs > boundMs_)) {
    p.never = false;
    p.due = clock_.now() + boundMs_;
    p.result = HttpResult{.transportError = true, .error = "timed out"};
  }
  p.done = std::move(done);
  pending_.push_back(std::move(p));
}

int ScriptedHttp::poll() {
  const int64_t now = clock_.now();
  // Completions may start new requests; those land at a later poll.
  const uint64_t before = nextSeq_;
  for (size_t i = 0; i < pending_.size();) {
    Pending& p = pending_[i];
    if (p.never || p.due > now || p.seq >= before) {
      ++i;
      continue;
    }
    // Taken out first, because the completion may change the deque through get or cancelAll.
    Pending ready = std::move(p);
    pending_.erase(pending_.begin() + long(i));
    ready.done(ready.result);
  }
  // Counts zero-delay requests the completions just started.
  return inFlight();
}

int ScriptedHttp::inFlight() const {
  const int64_t now = clock_.now();
  int n = 0;
  for (auto& p : pending_)
    if (!p.never && p.due <= now) ++n;
  return n;
}

}  // namespace rt
