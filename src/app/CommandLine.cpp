#include "app/CommandLine.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "runtime/Platform.h"
#include "runtime/WallClock.h"
#include "runtime/desktop/MqttPush.h"

#ifndef ZELVO_VERSION
#define ZELVO_VERSION "0"
#endif

namespace zelvo {

std::string defaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/zelvo";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/zelvo";
  return "zelvo-data";
}

std::string defaultSettingsFile() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return std::string(xdg) + "/zelvo/zelvo.conf";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config/zelvo/zelvo.conf";
  return "";
}

std::optional<CommandLineOptions> parseCommandLine(int argc, char** argv, int& exitCode) {
  CommandLineOptions o;
  CLI::App cli{"Zelvo: your thermostats, blinds and meters at a glance."};
  cli.set_version_flag("--version", std::string("zelvo ") + ZELVO_VERSION);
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
  // The settings file gives only the addresses, the CA file and the broker; a
  // missing file is no error, a key it may not set is.
  const std::vector<std::string> fromFile = {"--service-url", "--graph-url", "--ca-file", "--push-url", "--push-user"};
  for (CLI::Option* opt : cli.get_options()) {
    bool allowed = false;
    for (const std::string& name : fromFile) allowed = allowed || opt->check_name(name);
    opt->configurable(allowed);
  }
  cli.set_config("--config", defaultSettingsFile(), "Settings file (default: $XDG_CONFIG_HOME/zelvo/zelvo.conf)");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    exitCode = cli.exit(e);
    return std::nullopt;
  }
  auto bad = [&](const std::string& message) {
    std::fprintf(stderr, "zelvo: %s\n", message.c_str());
    exitCode = 2;
    return std::nullopt;
  };
  if (!screen.empty()) {
    int w = 0, h = 0;
    char tail = 0;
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
  if (o.serviceUrl.rfind("https://", 0) != 0) return bad("--service-url must be an https:// address");
  if (o.graphUrl.rfind("http://", 0) != 0) return bad("--graph-url must be an http:// address");
  if (!o.pushUrl.empty()) {
    if (auto broker = rt::MqttPush::parseUrl(o.pushUrl); !broker) return bad("--push-url: " + broker.reason());
  }
  if (o.dataDir.empty()) o.dataDir = defaultDataDir();
  exitCode = 0;
  return o;
}

}  // namespace zelvo
