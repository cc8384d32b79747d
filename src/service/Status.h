#pragma once
// The status polls of the three device types and what their replies do to the
// shared state: select a device, count the devices, confirm pending changes. What
// the user sees next (a notice, a question, another screen, a redraw) is the
// listener's to decide: each reply is reported to it as a `StatusEvent`.
#include <cstdint>
#include <functional>
#include <string>

#include "runtime/Http.h"
#include "service/StatusReply.h"

namespace zelvo {

struct Core;

struct StatusEvent {
  enum class What {
    SinConexion,      // the thermostat poll failed in transport
    SinDispositivos,  // a blinds or meter poll found no device of its type
    Aplicado,         // a data reply was taken into `datos`
  };
  DeviceKind kind;
  What what;
  StatusOutcome outcome;  // for `Aplicado`
};

class Status {
 public:
  using Listener = std::function<void(const StatusEvent&)>;
  explicit Status(Core& core);
  // Each sends only while its screen is built: "principal" (with `user` and
  // `pass`), "persi" or "medidor" (with `user`).
  void datosestado();
  void datosestado_persi();
  void datosestado_medidor();
  // Set once by the composition root: the device screens act on the replies.
  void setListener(Listener listener) { listener_ = std::move(listener); }

 private:
  void onThermostatReply(const rt::HttpResult& res);
  void onBlindsReply(const rt::HttpResult& res);
  void onMeterReply(const rt::HttpResult& res);
  void report(DeviceKind kind, StatusEvent::What what, StatusOutcome outcome = {});

  Core& core_;
  Listener listener_;
};

}  // namespace zelvo
