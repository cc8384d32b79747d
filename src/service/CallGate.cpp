/*
 * Ties the open state to the lifetime of a token owned by the completion, so no code has to reset
 * the gate by hand.
 */
#include "service/CallGate.h"

#include "service/Cloud.h"

namespace zelvo {

bool CallGate::send(const CoreView& core, const Request& request, rt::HttpCompletion done, int level) {
  if (isOpen()) return false;
  auto token = std::make_shared<char>();
  open_ = token;
  sendRequest(
      core, request,
      [token = std::move(token), done = std::move(done)](const rt::HttpResult& res) mutable {
        token.reset();
        if (done) done(res);
      },
      level);
  return true;
}

}  // namespace zelvo
