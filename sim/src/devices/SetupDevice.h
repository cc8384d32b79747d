#pragma once
// A device in set-up mode, as its own firmware holds it: what it was told on
// its access point (the account, the zone, the home network) and whether it
// has been configured. The account password and the home network's password
// live only in memory, as on a real device, and are never logged; the admin
// interface reads the home network back for tests.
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
  std::vector<std::string> networks{"MiCasa", "MiCasa_5G", "Vecino_2B", "ZELVO"};
  int port = 0;
};
