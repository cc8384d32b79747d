#pragma once
// The status polls of the three device types and what their replies do to the
// shared state: select a device, count the devices, confirm pending changes. What
// the user sees next (a notice, a question, another screen, a redraw) is the
// listener's to decide: each reply is reported to it as a `StatusEvent`.
//
// At most one request of each type is open (CallGate): a poll while the previous
// one has not completed sends nothing, so a stalling service sees one request per
// screen until the client's bound ends it, not one per tick.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/Http.h"
#include "service/CallGate.h"
#include "service/Requests.h"
#include "service/StatusReply.h"

namespace zelvo {

struct Core;

struct StatusEvent {
  enum class What {
    NoConnection,  // the poll failed in transport (only the thermostat screen tells it in a notice)
    NoDevices,     // a blinds or meter poll found no device of its type
    Applied,       // a data reply was taken into `datos`
  };
  DeviceKind kind;
  What what;
  StatusOutcome outcome;  // for `Applied`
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
  // A screen took a no-device reply as final: its loading line tells that the home
  // has none (`fallo_user` 1) until a reply with data clears it.
  void markNoDevice();
  // The user chose a row of the device list of `kind`: that device becomes the
  // selected one (StatusRecord).
  void chooseRow(DeviceKind kind, const std::vector<std::string>& fields);
  // Set once by the composition root: the device screens act on the replies.
  void setListener(Listener listener) { listener_ = std::move(listener); }
  // Whether a request of that type is still open.
  bool isOpen(DeviceKind kind) const { return open_[index(kind)].isOpen(); }

 private:
  void onThermostatReply(const rt::HttpResult& res);
  void onBlindsReply(const rt::HttpResult& res);
  void onMeterReply(const rt::HttpResult& res);
  void report(DeviceKind kind, StatusEvent::What what, StatusOutcome outcome = {});
  // Sends `r` unless a request of `kind` is open; `onReply` runs once it completes.
  void send(DeviceKind kind, const Request& r, void (Status::*onReply)(const rt::HttpResult&));
  static size_t index(DeviceKind kind) { return static_cast<size_t>(kind); }

  Core& core_;
  Listener listener_;
  std::array<CallGate, std::size(kDeviceTypes)> open_;  // by kind
};

}  // namespace zelvo
