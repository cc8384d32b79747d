#pragma once
// The bottom of the app above the runtime: the runtime itself, the settings, the
// shared state and the log. The service calls, the store and the notices are given
// this and nothing above it; the composition root owns what it refers to.
#include "core/AppSettings.h"
#include "core/Datos.h"
#include "core/Log.h"
#include "runtime/Runtime.h"

namespace zelvo {

struct Core {
  rt::Runtime& rt;
  const AppSettings& settings;
  Datos& datos;
  Globals& g;
  Log& log;
};

}  // namespace zelvo
