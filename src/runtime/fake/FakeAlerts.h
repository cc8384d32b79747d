/*
 * Keeps the three texts of each alert in call order, so a test can check them afterwards; nothing
 * is displayed.
 */
#pragma once
// Records native alerts.
#include <vector>

#include "runtime/Platform.h"

namespace rt {

class FakeAlerts : public Alerts {
 public:
  struct Shown {
    std::string title, message, button;
  };
  void show(const std::string& title, const std::string& message, const std::string& button) override {
    shown.push_back({title, message, button});
  }
  std::vector<Shown> shown;
};

}  // namespace rt
