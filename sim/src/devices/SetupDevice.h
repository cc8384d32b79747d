#pragma once
// A device in set-up mode, as its own firmware holds it: what it was told on
// its access point (the account, the zone, the home network) and whether it
// has been configured. The account password it holds lives only in memory,
// as on a real device, and is never logged.
#include <string>
#include <vector>

struct SetupDevice {
  std::string id;
  std::string type;
  bool configured = false;
  std::string user;
  std::string password;
  std::string zone;
  std::string wifi;
  std::vector<std::string> networks{"MiCasa", "MiCasa_5G", "Vecino_2B", "ZELVO"};
  int port = 0;
};
