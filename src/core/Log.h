#pragma once
// The console log: `info_con` writes one line, the ms since start, ": " and the
// message, when its level is above the threshold; `line` writes one always. Callers
// never pass a password: request addresses go through their loggable form. User,
// home and zone names go into messages as they are; each line escapes its control
// characters, so a name cannot end a line early or drive the terminal.
#include <string>

#include "runtime/Clock.h"
#include "runtime/Platform.h"

namespace zelvo {

struct Globals;

class Log {
 public:
  Log(rt::Console& console, const rt::Clock& clock, const Globals& g) : console_(console), clock_(clock), g_(g) {}
  void info_con(const std::string& message, int level);
  void line(const std::string& message);

 private:
  rt::Console& console_;
  const rt::Clock& clock_;
  const Globals& g_;
};

}  // namespace zelvo
