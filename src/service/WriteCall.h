#pragma once
// One kind of write to the service (a setting, a target, a programme change, a
// removal, an account check): at most one open at a time (CallGate), and while
// it is open the user is told that it waits, never that it failed. The notice
// "Enviando Datos" shows once the reply is late (`kLateMs` after the send) or
// when the user asks again meanwhile, which sends nothing; it shows only where no
// other notice is on screen, so a question is never taken away. The reply's own
// notice takes its place; a reply that shows none takes it away. A reply is
// handled whenever it lands, within the network's bound.
#include <cstdint>

#include "core/Core.h"
#include "runtime/Http.h"
#include "runtime/Timers.h"
#include "service/CallGate.h"

namespace zelvo {

struct CoreView;
class Notices;
class Request;
struct NoticeDesc;

class WriteCall {
 public:
  static constexpr int64_t kLateMs = 3000;
  WriteCall(const CoreView& core, Notices& notices);
  // Sends unless this kind of write is open; false, and nothing sent, when it is.
  bool send(const Request& request, rt::HttpCompletion done);
  bool isOpen() const { return gate_.isOpen(); }

  static NoticeDesc waitingNotice();

 private:
  void showWaiting();

  CoreView core_;
  Notices& notices_;
  CallGate gate_;
  rt::Timer late_;
  uint64_t waitingSerial_ = 0;  // the waiting notice, while it may be on screen
};

}  // namespace zelvo
