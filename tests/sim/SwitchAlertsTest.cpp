// Push alerts from the devices' outputs: which changes are news and how they read.
#include <gtest/gtest.h>

#include "push/AlertPublisher.h"
#include "push/SwitchAlerts.h"

namespace {

// Feeds device maps to SwitchAlerts and compares the alerts it returns, then checks separately
// which broker addresses AlertPublisher accepts. SwitchAlerts remembers the devices from one check
// to the next, so the steps form one continuous run and cannot be reordered. This helper sets only
// id, type and zone; the steps change the other fields.
Device device(const std::string& id, const char* type, const std::string& zone) {
  Device d;
  d.id = id;
  d.type = type;
  d.zone = zone;
  return d;
}

TEST(SwitchAlerts, OnlyChangesOfReportingThermostatsAndArrivingBlindsAreNews) {
  std::map<std::string, Device> devices;
  devices["ZV1"] = device("ZV1", kThermostat, "Salón");
  devices["PS1"] = device("PS1", kBlinds, "Dormitorio");
  devices["CS1"] = device("CS1", kMeter, "Casa");
  SwitchAlerts alerts;
  EXPECT_TRUE(alerts.check(devices).empty()) << "first sight is no change";

  struct Step {
    const char* name;
    // Works on the shared map by reference, so a change stays in force for all later steps.
    std::function<void()> change;
    std::vector<std::string> want;  // "id|text"
  } steps[] = {
      {"nothing moved", [] {}, {}},
      {"heating on", [&] { devices["ZV1"].on = true; }, {"ZV1|Salón: calefacción encendida"}},
      {"still on", [] {}, {}},
      {"cooling off",
       [&] {
         // Changed together with the output: the text follows the new "R" and speaks of
         // refrigeración, although it was heating that had been switched on.
         devices["ZV1"].calref = "R";
         devices["ZV1"].on = false;
       },
       {"ZV1|Salón: refrigeración apagada"}},
      {"blinds motor starts", [&] { devices["PS1"].on = true; }, {}},
      {"blinds arrive",
       [&] {
         // For blinds the news is the motor stopping, not starting. The position is rounded, 39.6
         // to 40%.
         devices["PS1"].on = false;
         devices["PS1"].value = 39.6;
       },
       {"PS1|Dormitorio: persiana al 40%"}},
      {"meter output flips", [&] { devices["CS1"].on = !devices["CS1"].on; }, {}},
      {"offline thermostat switches",
       [&] {
         // The switch made while offline is not reported later either: the next step brings the
         // device back with the same output and expects nothing.
         devices["ZV1"].reporting = false;
         devices["ZV1"].on = true;
       },
       {}},
      {"back online, no change since", [&] { devices["ZV1"].reporting = true; }, {}},
      {"removed and added again is first sight",
       [&] {
         Device d = devices["ZV1"];
         devices.erase("ZV1");
         // This extra check sees the map without the device, which makes the alerts forget it.
         // Otherwise the output going from on to off would count as a change.
         EXPECT_TRUE(alerts.check(devices).empty());
         d.on = false;
         devices["ZV1"] = d;
       },
       {}},
      {"unnamed zone",
       [&] {
         devices["ZV1"].zone = "";
         devices["ZV1"].calref = "C";
         devices["ZV1"].on = true;
       },
       {"ZV1|Termostato: calefacción encendida"}},
  };
  for (auto& s : steps) {
    SCOPED_TRACE(s.name);
    s.change();
    std::vector<std::string> got;
    for (auto& a : alerts.check(devices)) got.push_back(a.deviceId + "|" + a.text);
    // Compares the whole list, so an unexpected extra alert fails as well.
    EXPECT_EQ(got, s.want);
  }
}

// A port is required and must fit 65535, so 99999 is refused, as is trailing text such as 1x. A
// final "/" is accepted.
TEST(AlertPublisher, BrokerAddressIsLoopbackHostAndPort) {
  struct Case {
    const char* url;
    bool ok;
    int port;
  } cases[] = {{"mqtt://127.0.0.1:1883", true, 1883}, {"mqtt://localhost:20001/", true, 20001},
               {"mqtt://[::1]:8883", true, 8883},     {"mqtt://10.0.0.2:1883", false, 0},
               {"mqtt://127.0.0.1", false, 0},        {"mqtt://127.0.0.1:99999", false, 0},
               {"tcp://127.0.0.1:1883", false, 0},    {"mqtt://127.0.0.1:1x", false, 0}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.url);
    auto at = AlertPublisher::parseUrl(c.url);
    ASSERT_EQ(at.has_value(), c.ok);
    // Refused addresses have no port to compare; the 0 in their rows is unused.
    if (at) {
      EXPECT_EQ(at->port, c.port);
    }
  }
}

}  // namespace
