#pragma once
// The phone engine and platform as the app sees them: one bundle of references,
// made either by the desktop backends (runtime/desktop/DesktopRuntime) or by the
// test doubles (runtime/fake/TestRuntime). The app holds it and never asks which.
#include <string>

#include "runtime/Clock.h"
#include "runtime/Http.h"
#include "runtime/Inbox.h"
#include "runtime/MemoryImages.h"
#include "runtime/Platform.h"
#include "runtime/Scene.h"
#include "runtime/TextFields.h"
#include "runtime/Timers.h"
#include "runtime/WallClock.h"
#include "runtime/WebViews.h"

namespace rt {

struct Runtime {
  Clock& clock;
  WallClock& wall;
  Timers& timers;
  Scene& scene;
  TextFields& fields;
  MemoryImages& images;
  WebViews& web;
  Http& http;
  Preferences& prefs;
  Credentials& creds;
  Audio& audio;
  Push& push;
  Wifi* wifi;  // absent on the desktop
  Alerts& alerts;
  Console& console;
  Random& random;
  DeviceInfo device;
  std::string dataDir;     // the documents directory
  Inbox* inbox = nullptr;  // work from backend threads; absent when no backend has a thread
};

}  // namespace rt
