#pragma once
// A device in set-up mode, as its own firmware holds it: what it was told on
// its access point (the account, the zone, the home network) and whether it
// has been configured. The account password and the home network's password
// live only in memory, as on a real device, and are never logged; the admin
// interface reads the home network back for tests.
//
// After its first configuration the device restarts onto its home network,
// which takes it a while; only from then on can the service hear it, and it
// reports once the service knows its account (known at the configuration, or
// made known by the registration).
#include <chrono>
#include <string>
#include <vector>

struct SetupDevice {
  std::string id;
  std::string type;
  bool configured = false;
  std::string user;
  std::string password;
  std::string zone;
  bool wifiSent = false;  // a configuration request has come
  std::string wifi;
  std::string wifiPassword;
  bool onHomeNetwork = false;
  std::chrono::steady_clock::time_point joinsAt{};  // when it is on its home network, by time
  int pollsToJoin = -1;       // >= 0: it joins at its account's status requests instead (see World::JoinRule)
  bool knownAccount = false;  // the service knew its account at the configuration
  bool registered = false;    // the registration came
  std::string registeredZone;
  std::vector<std::string> networks{"MiCasa", "MiCasa_5G", "Vecino_2B", "ZELVO"};
  int port = 0;
};
