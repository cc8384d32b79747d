#pragma once
// At most one request open per call kind: a kind holds one gate, and a send
// through it while its last request is open sends nothing. The gate opens again
// when that request's completion runs, or when the network drops the request
// without running it (its completion is destroyed), so a cancelled call never
// keeps a kind shut. Whoever holds the gate decides what the caller is told when
// nothing was sent.
#include <memory>

#include "runtime/Http.h"

namespace zelvo {

struct CoreView;
class Request;

class CallGate {
 public:
  bool isOpen() const { return !open_.expired(); }
  // Logs and sends `request` (sendRequest) unless one is open; false, and nothing
  // sent, when one is. The gate is free again before `done` runs, so `done` may
  // send the next one.
  bool send(const CoreView& core, const Request& request, rt::HttpCompletion done, int level = 4);

 private:
  std::weak_ptr<void> open_;  // held by the open request's completion
};

}  // namespace zelvo
