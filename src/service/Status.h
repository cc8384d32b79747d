#pragma once
// The status polls of the three device types and what their replies do to the
// shared state: select a device, count the devices, confirm pending changes, and
// the failure paths of each call. The parse itself is StatusReply's.
#include <cstdint>
#include <string>

#include "runtime/Http.h"
#include "service/StatusReply.h"

namespace zelvo {

class App;

class Status {
 public:
  explicit Status(App& app);
  // Each sends only while its screen is built: "principal" (with `user` and
  // `pass`), "persi" or "medidor" (with `user`).
  void datosestado();
  void datosestado_persi();
  void datosestado_medidor();

 private:
  void onThermostatReply(const rt::HttpResult& res);
  void onBlindsReply(const rt::HttpResult& res);
  void onMeterReply(const rt::HttpResult& res);
  void sinZelvoAsociado();
  // Applies a data text and does what the outcome asks of timers and screens.
  void apply(const std::string& fields, DeviceKind kind);
  void redraw(DeviceKind kind);

  App& app_;
};

}  // namespace zelvo
