#pragma once
// The bottom of the app above the runtime: the runtime itself, the settings, the
// shared state and the log. The service calls, the store and the notices are given
// this and nothing above it; the composition root owns what it refers to.
// `CoreView` is the same with the shared state read-only: what the shell and the
// screens see, and what a call that writes no shared state needs.
#include "core/AppSettings.h"
#include "core/Datos.h"
#include "core/Log.h"
#include "runtime/Runtime.h"

namespace zelvo {

struct CoreView {
  rt::Runtime& rt;
  const AppSettings& settings;
  const Datos& datos;
  const Globals& g;
  Log& log;
};

struct Core {
  rt::Runtime& rt;
  const AppSettings& settings;
  Datos& datos;
  Globals& g;
  Log& log;

  operator CoreView() const { return {rt, settings, datos, g, log}; }
};

}  // namespace zelvo
