#pragma once
// The two replies of a device on its access point (or at its home-network
// address): the network list, "#" then each name followed by ","; and the
// configuration, "#" then id, user, password, zone and state flag. A
// configuration field runs to the next ","; once no "," is left, the rest of the
// text is that field and every field after it (a short reply repeats its last
// field). The status line shows a reply with its password field masked.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo {

struct ConfigRecord {
  std::string idzelvo;   // field 0
  std::string user;      // field 1
  std::string password;  // field 2: never logged, never shown
  std::string zona;      // field 3
  std::string flag;      // field 4: "n" new, "i" already initialised
};

// The names in reply order; absent when the reply has no "#" marker.
std::optional<std::vector<std::string>> parseNetworks(std::string_view reply);

// The five fields; absent when the reply has no "#" marker.
std::optional<ConfigRecord> parseConfig(std::string_view reply);

// Whether the first two bytes of `user` lie between "00" and "zz" as text.
bool isValidUser(std::string_view user);

// "Datos Recibidos:" + the reply with its password field masked (and its user
// field, when `maskUser`) + " parte " + its first character.
std::string statusLine(std::string_view reply, bool maskUser = false);

}  // namespace zelvo
