#pragma once
// A whole runtime made of test doubles: virtual clock, scripted network, memory
// preferences and credentials, fake push, Wi-Fi, audio and alerts, a captured
// console and a fresh temporary data directory (removed with the runtime) unless
// one is given.
#include <filesystem>
#include <memory>

#include "runtime/EventLoop.h"
#include "runtime/Runtime.h"
#include "runtime/fake/CaptureConsole.h"
#include "runtime/fake/FakeAlerts.h"
#include "runtime/fake/FakeAudio.h"
#include "runtime/fake/FakePush.h"
#include "runtime/fake/FakeRandom.h"
#include "runtime/fake/FakeWifi.h"
#include "runtime/fake/FixedTextMetrics.h"
#include "runtime/fake/MemoryCredentials.h"
#include "runtime/fake/MemoryPreferences.h"
#include "runtime/fake/ScriptedHttp.h"

namespace rt {

struct TestRuntimeOptions {
  DeviceInfo device;
  bool withWifi = false;            // the desktop build has no Wi-Fi manager
  std::optional<int64_t> nowEpoch;  // local wall clock at start; absent: 2026-12-23 10:00 local
  TextMetrics* metrics = nullptr;   // absent: FixedTextMetrics
  Frontend* frontend = nullptr;
  Http* network = nullptr;  // absent: the scripted network (a real client reaches a local simulator)
  // The documents directory, neither made nor removed by the runtime; absent: a
  // fresh temporary one, removed with the runtime.
  std::optional<std::filesystem::path> dataDir;
};

class TestRuntime {
 public:
  explicit TestRuntime(const TestRuntimeOptions& options = {});
  ~TestRuntime();
  TestRuntime(const TestRuntime&) = delete;
  TestRuntime& operator=(const TestRuntime&) = delete;

  Runtime& runtime() { return *runtime_; }
  // The same runtime with another credential store and documents directory, for
  // an app whose secrets or files a test puts elsewhere.
  Runtime withCredentials(Credentials& other, const std::filesystem::path& otherDataDir) const;
  EventLoop& loop() { return *loop_; }

  VirtualClock clock;
  FixedTextMetrics fixedMetrics;
  MemoryPreferences prefs;
  MemoryCredentials creds;
  FakeAudio audio;
  FakePush push;
  FakeWifi wifi;
  FakeAlerts alerts;
  CaptureConsole console;
  FakeRandom random;
  std::unique_ptr<ScriptedHttp> http;
  std::unique_ptr<WallClock> wall;
  std::unique_ptr<Timers> timers;
  std::unique_ptr<Scene> scene;
  TextFields fields;
  MemoryImages images;
  std::unique_ptr<WebViews> web;
  std::filesystem::path dataDir;

 private:
  std::unique_ptr<Runtime> runtime_;
  std::unique_ptr<EventLoop> loop_;
  bool ownsDataDir_ = false;
};

}  // namespace rt
