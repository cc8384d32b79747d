/*
 * Turns argv, a few environment variables and an optional settings file into one
 * CommandLineOptions. CLI11 fills the options first, then the file fills the addresses, CA file
 * and broker that the command line left out. The format checks on the addresses come after that
 * merge, so a value from the file meets the same rules as one typed as an option. The exit code is
 * CLI11's own for help, version and parse errors, 2 for a value rejected here and 0 on success.
 */
#include "app/CommandLine.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/SettingsFile.h"
#include "runtime/Platform.h"
#include "runtime/WallClock.h"
#include "runtime/desktop/MqttPush.h"

#ifndef ZELVO_VERSION
#define ZELVO_VERSION "0"
#endif

namespace zelvo {

std::string defaultDataDir() {
  // A variable that is set but empty counts as unset: with XDG_DATA_HOME="" and HOME=/home/u the
  // result is /home/u/.local/share/zelvo.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/zelvo";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/zelvo";
  // A relative path, so without either variable the data lands under the working directory.
  return "zelvo-data";
}

std::string defaultSettingsFile() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return std::string(xdg) + "/zelvo/zelvo.conf";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config/zelvo/zelvo.conf";
  // Empty means there is no default file; parseCommandLine then reads none unless --config names
  // one.
  return "";
}

std::optional<CommandLineOptions> parseCommandLine(int argc, char** argv, int& exitCode) {
  CommandLineOptions o;
  CLI::App cli{"Zelvo: your thermostats, blinds and meters at a glance."};
  cli.set_version_flag("--version", std::string("zelvo ") + ZELVO_VERSION);
  // Both stay text while CLI11 parses and are converted further down, where a bad value gets a
  // message with an example.
  std::string screen, now;
  cli.add_option("--data-dir", o.dataDir, "Documents directory (default: $XDG_DATA_HOME/zelvo)");
  cli.add_option("--service-url", o.serviceUrl, "Service base address (HTTPS)")->capture_default_str();
  cli.add_option("--graph-url", o.graphUrl, "Graph base address (plain HTTP)")->capture_default_str();
  cli.add_option("--ca-file", o.caFile, "A further trusted CA certificate (PEM)")->check(CLI::ExistingFile);
  cli.add_option("--ap-address", o.apAddress, "Device set-up address HOST[:PORT]")->capture_default_str();
  cli.add_flag("--headless", o.headless, "No window: draw on a software surface");
  cli.add_flag("--phone", o.phone, "A phone's screen: full screen in portrait, the canvas across its width");
  cli.add_option("--script", o.script, "Run a driver script; exit 0 when it ends, 1 at the first failure")
      ->check(CLI::ExistingFile);
  cli.add_flag("--fast", o.fast, "Virtual clock: jump to the next timer when idle");
  cli.add_option("--model", o.model, "Model name reported")->capture_default_str();
  cli.add_option("--screen", screen, "Pixel size reported, WxH (default: the window's, 1080x1920 headless)");
  cli.add_option("--orientation", o.orientation,
                 "portrait, landscapeLeft, landscapeRight, portraitUpsideDown, faceUp or faceDown")
      ->capture_default_str();
  cli.add_option("--now", now, "Local wall clock at start, YYYY-MM-DDTHH:MM");
  cli.add_option("--push-url", o.pushUrl,
                 "Push broker mqtt://HOST:PORT on loopback (password in $ZELVO_PUSH_PASSWORD); absent: no push");
  cli.add_option("--push-user", o.pushUser, "User name at the push broker")->capture_default_str();
  // Preset with the default, so the text alone cannot tell whether the user chose the file;
  // cli.count("--config") answers that below.
  std::string config = defaultSettingsFile();
  cli.add_option("--config", config, "Settings file (default: $XDG_CONFIG_HOME/zelvo/zelvo.conf)");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // exit() prints the help, the version or the error, and gives 0 for the first two and a
    // nonzero code for errors.
    exitCode = cli.exit(e);
    return std::nullopt;
  }
  // The std::nullopt it returns converts to the function's return type, so each check can reject
  // with a single return.
  auto bad = [&](const std::string& message) {
    std::fprintf(stderr, "zelvo: %s\n", message.c_str());
    exitCode = 2;
    return std::nullopt;
  };
  // The settings file gives only the addresses, the CA file and the broker, each
  // where the command line leaves it; a missing default file is no error.
  struct FileSetting {
    // Must equal the option's long name without its dashes, because cli.count("--" + key) decides
    // below whether the command line wins.
    const char* key;
    std::string* value;
    int line = 0;  // where the file gave it; 0: the command line or the default
  } fileSettings[] = {{"service-url", &o.serviceUrl},
                      {"graph-url", &o.graphUrl},
                      {"ca-file", &o.caFile},
                      {"push-url", &o.pushUrl},
                      {"push-user", &o.pushUser}};
  std::vector<std::string> keys;
  for (const FileSetting& f : fileSettings) keys.push_back(f.key);
  if (!config.empty()) {
    auto entries = readSettingsFile(config, keys);
    if (!entries) return bad(entries.reason());
    // A missing file arrives as an empty optional, not as a failure, and matters only when
    // --config asked for it.
    if (!entries.value() && cli.count("--config") > 0) return bad("settings file " + config + " does not exist");
    for (const SettingsEntry& e : entries.value().value_or(std::vector<SettingsEntry>{}))
      for (FileSetting& f : fileSettings)
        if (e.key == f.key && cli.count(std::string("--") + f.key) == 0) {
          *f.value = e.value;
          // A line above 0 marks the value as the file's. If --push-url was also typed, the file's
          // entry is skipped, the line stays 0 and messages name the option.
          f.line = e.line;
        }
  }
  // Where a setting came from, for its message: the option, or the file's line.
  auto origin = [&](const char* key) {
    for (const FileSetting& f : fileSettings)
      if (f.line > 0 && std::string(key) == f.key)
        return "settings file " + config + ", line " + std::to_string(f.line) + ": " + key;
    return std::string("--") + key;
  };
  // Index 2 is the ca-file row, so the table's order matters here. CLI::ExistingFile has checked
  // only a path typed as an option; one from the file is checked here.
  if (fileSettings[2].line > 0 && !o.caFile.empty() &&
      (!std::filesystem::exists(o.caFile) || std::filesystem::is_directory(o.caFile)))
    return bad(origin("ca-file") + ": no such file " + o.caFile);
  if (!screen.empty()) {
    int w = 0, h = 0;
    char tail = 0;
    // The extra %c catches trailing text: "1080x1920" converts 2 items, "1080x1920p" converts 3
    // and "1080" only 1, so just the first passes.
    if (std::sscanf(screen.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w <= 0 || h <= 0)
      return bad("--screen takes WxH, for instance 1080x1920");
    o.screenWidth = w;
    o.screenHeight = h;
  }
  if (!rt::parseOrientation(o.orientation)) return bad("unknown --orientation " + o.orientation);
  if (!now.empty()) {
    o.nowEpoch = rt::WallClock::parseLocal(now);
    if (!o.nowEpoch) return bad("--now takes YYYY-MM-DDTHH:MM, for instance 2026-12-23T09:30");
  }
  if (o.serviceUrl.rfind("https://", 0) != 0) return bad(origin("service-url") + " must be an https:// address");
  if (o.graphUrl.rfind("http://", 0) != 0) return bad(origin("graph-url") + " must be an http:// address");
  if (!o.pushUrl.empty()) {
    // Parsed only to find a bad address early; the options keep the text itself.
    if (auto broker = rt::MqttPush::parseUrl(o.pushUrl); !broker)
      return bad(origin("push-url") + ": " + broker.reason());
  }
  if (o.dataDir.empty()) o.dataDir = defaultDataDir();
  exitCode = 0;
  return o;
}

}  // namespace zelvo
