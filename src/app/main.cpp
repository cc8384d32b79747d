// zelvo: the app on the desktop, in a window or headless, optionally driven by a
// script.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/Script.h"
#include "app/StateProbe.h"
#include "runtime/EventLoop.h"
#include "runtime/desktop/DesktopPush.h"
#include "runtime/desktop/DesktopRuntime.h"
#include "runtime/desktop/QuitSignals.h"

int main(int argc, char** argv) {
  int exitCode = 0;
  auto options = zelvo::parseCommandLine(argc, argv, exitCode);
  if (!options) return exitCode;

  std::string script;
  std::vector<zelvo::ScriptCommand> commands;
  if (!options->script.empty()) {
    std::ifstream f(options->script);
    if (!f) {
      std::fprintf(stderr, "zelvo: %s: cannot be read\n", options->script.c_str());
      return 1;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    auto parsed = zelvo::parseScript(ss.str());
    if (!parsed) {
      std::fprintf(stderr, "zelvo: %s: %s\n", options->script.c_str(), parsed.reason().c_str());
      return 1;
    }
    commands = std::move(parsed.value());
  }

  rt::DesktopOptions d;
  d.headless = options->headless;
  d.phone = options->phone;
  d.fast = options->fast;
  d.dataDir = options->dataDir;
  if (!options->caFile.empty()) d.caFile = options->caFile;
  d.model = options->model;
  d.pixelWidth = options->screenWidth;
  d.pixelHeight = options->screenHeight;
  d.orientation = *rt::parseOrientation(options->orientation);
  d.nowEpoch = options->nowEpoch;
  if (!options->pushUrl.empty()) {
    auto broker = rt::MqttPush::parseUrl(options->pushUrl);
    if (!broker) {
      std::fprintf(stderr, "zelvo: --push-url: %s\n", broker.reason().c_str());
      return 1;
    }
    d.broker = broker.value();
    d.broker->user = options->pushUser;
    if (const char* password = std::getenv(zelvo::kPushPasswordVariable)) d.broker->password = password;
  }
  std::printf("zelvo %s: assets in %s\n", ZELVO_VERSION, d.assetsDir.c_str());
  std::fflush(stdout);
  auto started = rt::DesktopRuntime::create(d);
  if (!started) {
    std::fprintf(stderr, "zelvo: %s\n", started.reason().c_str());
    return 1;
  }
  auto desktop = std::move(started.value());
  // A quit signal ends the run as closing the window does, whatever the loop waits on.
  rt::QuitSignals quitSignals([&desktop] { desktop->frontend().requestQuit(); });

  zelvo::AppSettings settings;
  settings.serviceUrl = options->serviceUrl;
  settings.graphUrl = options->graphUrl;
  settings.apAddress = options->apAddress;
  zelvo::App app(desktop->runtime(), settings);
  rt::EventLoop loop(desktop->runtime(), &desktop->frontend());
  app.start();

  // Without a script the app runs until its window is closed; a script, even one
  // with no command, ends the run when it ends.
  if (options->script.empty()) {
    loop.run();
    return 0;
  }
  zelvo::ScriptHooks hooks;
  hooks.pushRemote = [&](const std::string& alert) { desktop->push().deliver(rt::PushEvent{"remote", alert}); };
  hooks.pushTopic = [&](const std::string& topic, bool on) {
    on ? desktop->runtime().push.subscribe(topic) : desktop->runtime().push.unsubscribe(topic);
  };
  hooks.readField = [&](const std::string& name) { return zelvo::readField(app, name); };
  hooks.say = [&](const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); };
  zelvo::ScriptRunner runner(loop, hooks);
  if (auto ran = runner.run(commands); !ran) {
    std::fprintf(stderr, "zelvo: %s: %s\n", options->script.c_str(), ran.reason().c_str());
    return 1;
  }
  return 0;
}
