#pragma once
// The native alert with one button. With a window: SDL's message box, modal over
// it. Headless: a console line, so that scripted runs see the alert and go on.
#include "runtime/Platform.h"

namespace rt {

class SdlFrontend;

class SdlAlerts : public Alerts {
 public:
  SdlAlerts(SdlFrontend& frontend, Console& console) : frontend_(frontend), console_(console) {}
  void show(const std::string& title, const std::string& message, const std::string& button) override;

 private:
  SdlFrontend& frontend_;
  Console& console_;
};

}  // namespace rt
