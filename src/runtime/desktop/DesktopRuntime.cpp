#include "runtime/desktop/DesktopRuntime.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/backend/BackendLog.h"
#include "runtime/backend/FreedMemory.h"
#include "runtime/curl/CurlHttp.h"
#include "runtime/curl/CurlLibrary.h"
#include "runtime/desktop/DesktopPush.h"
#include "runtime/desktop/FileCredentials.h"
#include "runtime/desktop/FilePreferences.h"
#include "runtime/desktop/HelperWebEngine.h"
#include "runtime/desktop/StdoutConsole.h"
#include "runtime/sdl/SdlAlerts.h"
#include "runtime/sdl/SdlAudio.h"
#include "runtime/sdl/SdlTextMetrics.h"

namespace rt {

namespace {

// The data folder is the owner's alone: made 0700 (its parents as the umask
// says), or narrowed to 0700 when it exists wider, and data.db made 0600 before
// SQLite first opens it, which gives its journal and WAL files the same mode. An
// existing data.db readable by others is narrowed; one that is a link or not a
// regular file is left alone and reported (the store then refuses it). Both go
// through their own descriptors, so a name swapped meanwhile is never changed.
Result<> prepareDataDir(const std::filesystem::path& dir) {
  std::error_code ec;
  if (dir.has_parent_path()) std::filesystem::create_directories(dir.parent_path(), ec);
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) ec = std::error_code(errno, std::generic_category());
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOCTTY | O_CLOEXEC);
  if (dirFd < 0) {
    if (!ec) ec = std::error_code(errno, std::generic_category());
    return Failure{"cannot create the data folder " + dir.string() + ": " + ec.message()};
  }
  struct stat st {};
  if (::fstat(dirFd, &st) == 0 && (st.st_mode & 077) != 0) {
    if (::fchmod(dirFd, 0700) == 0)
      backendLog("data folder: " + dir.string() + " was open to others; now 0700");
    else
      backendLog("data folder: " + dir.string() + " is open to others and cannot be narrowed: " + std::strerror(errno));
  }
  auto db = dir / "data.db";
  int fd = ::openat(dirFd, "data.db", O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
  const int openError = errno;
  ::close(dirFd);
  if (fd < 0) {
    backendLog(
        "data folder: " + db.string() +
        (openError == ELOOP ? " is a symbolic link" : " cannot be opened: " + std::string(std::strerror(openError))));
    return Result<>::ok();
  }
  if (::fstat(fd, &st) == 0) {
    if (!S_ISREG(st.st_mode))
      backendLog("data folder: " + db.string() + " is not a regular file");
    else if ((st.st_mode & 077) != 0 && ::fchmod(fd, 0600) == 0)
      backendLog("data folder: " + db.string() + " was readable by others; now 0600");
  }
  ::close(fd);
  return Result<>::ok();
}

}  // namespace

Result<std::unique_ptr<DesktopRuntime>> DesktopRuntime::create(const DesktopOptions& options) {
  std::unique_ptr<DesktopRuntime> d(new DesktopRuntime());
  if (auto started = d->start(options); !started) return Failure{started.reason()};
  return d;
}

DesktopRuntime::~DesktopRuntime() {
  // The push provider's thread posts to the inbox and wakes the frontend.
  push_.reset();
}

Result<> DesktopRuntime::start(const DesktopOptions& o) {
  // Before any thread starts, so that what a closed page or font freed can be given back.
  shareOneArena();
  // Loads while the fonts, the window and the rest are made; the first request waits for it.
  CurlLibrary::preload();
  if (o.dataDir.empty()) return Failure{"no data folder given"};
  if (auto prepared = prepareDataDir(o.dataDir); !prepared) return prepared;
  if (o.caFile && !std::ifstream(*o.caFile)) return Failure{"cannot read the CA file " + *o.caFile};

  if (o.fast)
    clock_ = std::make_unique<VirtualClock>();
  else
    clock_ = std::make_unique<RealClock>();
  wall_ = std::make_unique<WallClock>(*clock_, o.nowEpoch);
  timers_ = std::make_unique<Timers>(*clock_);
  metrics_ = std::make_unique<SdlTextMetrics>(o.assetsDir);
  scene_ = std::make_unique<Scene>(*metrics_);
  fields_ = std::make_unique<TextFields>();
  images_ = std::make_unique<MemoryImages>();
  CurlHttpOptions net;
  net.caFile = o.caFile;
  net.connectTimeoutMs = o.connectTimeoutMs;
  net.totalTimeoutMs = o.totalTimeoutMs;
  http_ = std::make_unique<CurlHttp>(net);
  prefs_ = std::make_unique<FilePreferences>(o.dataDir);
  creds_ = std::make_unique<FileCredentials>(o.dataDir);
  audio_ = std::make_unique<SdlAudio>(o.assetsDir);
  console_ = std::make_unique<StdoutConsole>();

  SdlFrontendOptions fo;
  fo.headless = o.headless;
  fo.fonts = &metrics_->fonts();
  fo.assetsDir = o.assetsDir;
  fo.images = images_.get();
  fo.phone = o.phone;
  fo.openWindowWhenIdle = !o.phone;
  auto frontend = SdlFrontend::create(fo);
  if (!frontend) return Failure{frontend.reason()};
  frontend_ = std::move(frontend.value());
  alerts_ = std::make_unique<SdlAlerts>(*frontend_, *console_);
  inbox_ = std::make_unique<Inbox>();
  inbox_->setWake([frontend = frontend_.get()] { frontend->wake(); });
  if (o.broker) {
    auto push = MqttPush::create(*o.broker, *timers_, *inbox_, random_, o.dataDir / "push-topics");
    if (!push) return Failure{push.reason()};
    push_ = std::move(push.value());
  } else {
    push_ = std::make_unique<DesktopPush>(*timers_, o.dataDir / "push-topics");
  }

  DeviceInfo device;
  device.model = o.model;
  device.orientation = o.orientation;
  auto window = frontend_->windowPixelSize();
  device.pixelWidth = o.pixelWidth.value_or(window ? window->first : 1080);
  device.pixelHeight = o.pixelHeight.value_or(window ? window->second : 1920);
  // Pages are sized in device pixels; the canvas is 720 points across.
  const int shortSide = std::max(1, std::min(device.pixelWidth, device.pixelHeight));
  const double zoom = 720.0 / shortSide;
  // A phone is about 360 CSS pixels across: 2 device pixels to one at 720, 3 at
  // 1080, 4 at 1440, as their web views say.
  const double pixelRatio = std::clamp(shortSide / 360.0, 1.0, 8.0);
  // One engine serves the graphs of a minute: it stays warm that long after one.
  constexpr int kKeepWarmMs = 60000;
  engine_ = std::make_unique<HelperWebEngine>(HelperWebEngine::defaultHelperPath(), *inbox_, kKeepWarmMs);
  web_ = std::make_unique<WebViews>(*scene_, *http_, *images_, *engine_, zoom, pixelRatio, *timers_, o.totalTimeoutMs);

  runtime_.reset(new Runtime{*clock_, *wall_, *timers_, *scene_, *fields_, *images_, *web_, *http_, *prefs_, *creds_,
                             *audio_, *push_, nullptr, *alerts_, *console_, random_, device,
                             std::filesystem::absolute(o.dataDir).string(), inbox_.get()});
  return Result<>::ok();
}

}  // namespace rt
