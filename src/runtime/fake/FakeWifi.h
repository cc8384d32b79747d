#pragma once
// The phone's Wi-Fi manager for tests: its answers are set by the test, its calls recorded.
#include <vector>

#include "runtime/Platform.h"

namespace rt {

class FakeWifi : public Wifi {
 public:
  void startScan() override { ++scans; }
  std::optional<bool> isOn() const override { return on; }
  std::string currentNetwork() const override { return current; }
  void connect(const std::string& name) override { connects.push_back(name); }
  void switchOn() override {
    ++switchOns;
    on = true;
  }
  void requestPermission(const std::string& name) override { permissions.push_back(name); }

  std::optional<bool> on = true;
  std::string current = "\"CasaWifi\"";
  int scans = 0, switchOns = 0;
  std::vector<std::string> connects, permissions;
};

}  // namespace rt
