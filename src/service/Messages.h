#pragma once
// Messages the service holds for a device: fetched once per device-screen build,
// shown as yes/no questions, and answered.
#include "runtime/Timers.h"
#include <cstdint>

namespace zelvo {

class App;

class Messages {
 public:
  explicit Messages(App& app);
  void mostrar_mensajes();

 private:
  App& app_;
};

}  // namespace zelvo
