#pragma once
// The command line of `zelvo`, and its settings file: $XDG_CONFIG_HOME/zelvo/zelvo.conf
// (~/.config/zelvo/zelvo.conf without the variable, or the file `--config` names)
// may give the service and graph addresses, the CA file and the push broker, as
// lines `service-url = "https://…"` (read by app/SettingsFile.h); an option on the
// command line wins over the file. No password is read from it.
#include <cstdint>
#include <optional>
#include <string>

namespace zelvo {

struct CommandLineOptions {
  std::string dataDir;  // empty: the XDG data directory
  std::string serviceUrl = "https://127.0.0.1:8443";
  std::string graphUrl = "http://127.0.0.1:8080";
  std::string caFile;
  std::string apAddress = "192.168.4.1";
  bool headless = false;
  bool phone = false;  // a phone's screen whatever the display says
  std::string script;
  bool fast = false;
  std::string model = "Desktop";
  std::optional<int> screenWidth, screenHeight;
  std::string orientation = "portrait";
  std::optional<int64_t> nowEpoch;
  std::string pushUrl;  // empty: no broker
  std::string pushUser = "app";
};

// The push broker's password for `pushUser` comes from this variable.
inline constexpr const char* kPushPasswordVariable = "ZELVO_PUSH_PASSWORD";

// Parses argv. Returns nothing when the program should exit at once (help,
// version, or a bad option), with the exit code in `exitCode`.
std::optional<CommandLineOptions> parseCommandLine(int argc, char** argv, int& exitCode);

// The settings file read when `--config` is not given.
std::string defaultSettingsFile();

// The documents directory when none is given: $XDG_DATA_HOME/zelvo or ~/.local/share/zelvo.
std::string defaultDataDir();

}  // namespace zelvo
