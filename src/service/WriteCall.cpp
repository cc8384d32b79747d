/*
 * Lets one write through at a time and manages its waiting notice: the gate refuses a second
 * request, the timer raises the notice, and the completion stops the timer and clears up by
 * serial.
 */
#include "service/WriteCall.h"

#include "core/Core.h"
#include "core/Notices.h"
#include "service/Cloud.h"

namespace zelvo {

WriteCall::WriteCall(const CoreView& core, Notices& notices) : core_(core), notices_(notices) {}

NoticeDesc WriteCall::waitingNotice() {
  return infoNotice("Enviando Datos", {" Esperando la respuesta ", " del servidor... ", "", " ", " "});
}

bool WriteCall::send(const Request& request, rt::HttpCompletion done) {
  if (gate_.isOpen()) {
    core_.log.info_con("Envio: el anterior sigue esperando respuesta, no se envia otro", 3);
    showWaiting();
    return false;
  }
  gate_.send(core_, request, [this, done = std::move(done)](const rt::HttpResult& res) {
    late_.cancel();
    // Taken and zeroed before `done` runs, so a waiting notice raised from within `done` keeps its
    // own serial.
    const uint64_t waiting = waitingSerial_;
    waitingSerial_ = 0;
    if (done) done(res);
    // The reply showed nothing of its own: the wait is over all the same.
    if (waiting != 0 && notices_.shownSerial() == waiting) notices_.dismiss();
  });
  late_ = core_.rt.timers.after(kLateMs, [this] { showWaiting(); });
  return true;
}

void WriteCall::showWaiting() {
  const uint64_t shown = notices_.shownSerial();
  // Serial 0 means nothing is shown; a serial other than ours is another notice, which stays.
  if (shown != 0 && shown != waitingSerial_) return;
  waitingSerial_ = notices_.aviso(waitingNotice());
}

}  // namespace zelvo
