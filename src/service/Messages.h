#pragma once
// Messages the service holds for a device: fetched once per device-screen build,
// shown as yes/no questions, marked as shown at once, and answered. The message
// awaiting its answer lives here, apart from the status fields. One pending-message
// request is open at a time: a build that finds one open sends nothing, and the
// open one's reply, however late, is shown on the device screen it was asked for.
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Http.h"
#include "runtime/Timers.h"
#include "service/CallGate.h"

namespace zelvo {

struct Core;
class Notices;

class Messages {
 public:
  Messages(Core& core, Notices& notices);
  void mostrar_mensajes();
  // True while an answer is awaited.
  bool waiting() const { return replyWait_.active(); }
  // `mensaje_encontrado` back to 0: the device screens go on as with no message
  // found (its question answered, or the bar built anew).
  void markNoneFound();

 private:
  // The device the message was fetched for goes with its id, so that an answer
  // given after another device was selected still reaches the right message.
  struct Pending {
    std::string idzelvo;
    std::string id;
  };
  void onPending(const rt::HttpResult& res, const std::string& idzelvo);
  void onAnswer(const std::string& answer);

  Core& core_;
  Notices& notices_;
  std::optional<Pending> pending_;
  rt::Timer replyWait_;  // the answer wait
  CallGate asking_;      // the pending-message request
};

}  // namespace zelvo
