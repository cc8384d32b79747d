/*
 * Assembles the test runtime in dependency order: clock-driven parts, scene, web views, the
 * Runtime that ties them together, and last the event loop over it. Options swap single parts for
 * the caller's own. The data directory is deleted at the end only if it was created here.
 */
#include "runtime/fake/TestRuntime.h"

#include <atomic>
#include <random>

#include <unistd.h>

namespace rt {

// The counter separates runtimes within one process, the process id separates processes, and the
// random number makes a clash with a leftover directory unlikely.
static std::filesystem::path freshTempDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  auto dir = std::filesystem::temp_directory_path() / ("zelvo-test-" + std::to_string(getpid()) + "-" +
                                                       std::to_string(counter++) + "-" + std::to_string(rd() % 100000));
  std::filesystem::create_directories(dir);
  return dir;
}

TestRuntime::TestRuntime(const TestRuntimeOptions& options) {
  http = std::make_unique<ScriptedHttp>(clock);
  // The test is on the optional, not its value, so an epoch of 0 counts as given.
  wall = std::make_unique<WallClock>(clock,
                                     options.nowEpoch ? options.nowEpoch : WallClock::parseLocal("2026-12-23T10:00"));
  timers = std::make_unique<Timers>(clock);
  scene = std::make_unique<Scene>(options.metrics ? *options.metrics : fixedMetrics);
  Http& net = options.network ? *options.network : static_cast<Http&>(*http);
  web = std::make_unique<WebViews>(*scene, net, images);
  ownsDataDir_ = !options.dataDir;
  dataDir = options.dataDir ? *options.dataDir : freshTempDir();
  runtime_.reset(new Runtime{clock, *wall, *timers, *scene, fields, images, *web, net, prefs, creds, audio, push,
                             options.withWifi ? &wifi : nullptr, alerts, console, random, options.device,
                             dataDir.string()});
  loop_ = std::make_unique<EventLoop>(*runtime_, options.frontend);
}

// Shares this runtime's parts, so the result must not outlive it or `other`. The values are
// positional and must keep the order used in the constructor.
Runtime TestRuntime::withCredentials(Credentials& other, const std::filesystem::path& otherDataDir) const {
  const Runtime& r = *runtime_;
  return Runtime{r.clock, r.wall,  r.timers, r.scene, r.fields, r.images,  r.web,    r.http,   r.prefs,
                 other,   r.audio, r.push,   r.wifi,  r.alerts, r.console, r.random, r.device, otherDataDir.string()};
}

TestRuntime::~TestRuntime() {
  // Left to the member destructors, the loop would go only after the directory had been removed.
  loop_.reset();
  if (!ownsDataDir_) return;
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
}

}  // namespace rt
