#pragma once
// The whole runtime on the desktop: SDL window or headless surface, SDL_ttf text
// measuring, libcurl networking, files in the data folder for preferences and
// credentials, SDL_mixer sound, push through an MQTT broker (or a stand-in
// without one) and the console on standard output. There is no Wi-Fi manager on the desktop. Build one with create();
// the app takes runtime() and the loop takes frontend().
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "runtime/Http.h"
#include "runtime/Runtime.h"
#include "runtime/backend/AssetsDir.h"
#include "runtime/desktop/MqttPush.h"
#include "runtime/desktop/OsRandom.h"
#include "runtime/sdl/SdlFrontend.h"

namespace rt {

class CurlHttp;
class DesktopPush;
class FileCredentials;
class FilePreferences;
class HelperWebEngine;
class SdlAlerts;
class SdlAudio;
class SdlTextMetrics;
class StdoutConsole;

struct DesktopOptions {
  bool headless = false;
  // A phone's screen whatever the display says; its window opens at start, so
  // that the screen size reported is the display's.
  bool phone = false;
  bool fast = false;              // virtual clock instead of the real one
  std::filesystem::path dataDir;  // created when missing, mode 0700
  std::string assetsDir = defaultAssetsDir();
  std::optional<std::string> caFile;
  std::string model = "Desktop";
  // Screen size reported; absent: the window's pixel size, or 1080 x 1920 headless.
  std::optional<int> pixelWidth, pixelHeight;
  Orientation orientation = Orientation::Portrait;
  std::optional<int64_t> nowEpoch;  // local wall clock at start; absent: now
  long connectTimeoutMs = kConnectBoundMs;
  long totalTimeoutMs = kReplyBoundMs;
  std::optional<MqttPushOptions> broker;  // absent: the push stand-in without a broker
};

class DesktopRuntime {
 public:
  // A failure with the reason when a piece cannot start.
  static Result<std::unique_ptr<DesktopRuntime>> create(const DesktopOptions& options);
  ~DesktopRuntime();
  DesktopRuntime(const DesktopRuntime&) = delete;
  DesktopRuntime& operator=(const DesktopRuntime&) = delete;

  Runtime& runtime() { return *runtime_; }
  SdlFrontend& frontend() { return *frontend_; }
  DesktopPush& push() { return *push_; }
  bool headless() const { return frontend_->headless(); }

 private:
  DesktopRuntime() = default;
  Result<> start(const DesktopOptions& options);

  // Declaration order is construction order; each piece outlives those after it.
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<WallClock> wall_;
  std::unique_ptr<Timers> timers_;
  std::unique_ptr<SdlTextMetrics> metrics_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<TextFields> fields_;
  std::unique_ptr<MemoryImages> images_;
  std::unique_ptr<CurlHttp> http_;
  std::unique_ptr<WebViews> web_;
  std::unique_ptr<FilePreferences> prefs_;
  std::unique_ptr<FileCredentials> creds_;
  std::unique_ptr<SdlAudio> audio_;
  std::unique_ptr<StdoutConsole> console_;
  OsRandom random_;
  std::unique_ptr<SdlFrontend> frontend_;
  std::unique_ptr<Inbox> inbox_;
  std::unique_ptr<DesktopPush> push_;        // its thread wakes the frontend: it goes first
  std::unique_ptr<HelperWebEngine> engine_;  // its reader posts to the inbox
  std::unique_ptr<SdlAlerts> alerts_;
  std::unique_ptr<Runtime> runtime_;
};

}  // namespace rt
