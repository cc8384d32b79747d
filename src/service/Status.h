#pragma once
// The status polls of the three device types and what their replies do to the
// shared state: select a device, count the devices, confirm pending changes.
#include <cstdint>
#include <string>

namespace zelvo {

class App;

class Status {
 public:
  explicit Status(App& app);
  void datosestado();
  void datosestado_persi();
  void datosestado_medidor();

 private:
  App& app_;
};

}  // namespace zelvo
