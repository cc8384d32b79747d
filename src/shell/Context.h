#pragma once
// What the shell and the screens are handed: the core with the shared state
// read-only (runtime, settings, `datos`, `g`, log), the core's operations on the
// shared state, the notices, the store, the service calls, the navigation between
// screens and the bottom bar. It refers to what the composition root owns; no
// screen is reachable through it except by `ventana` name. A screen changes
// `datos` and `g` only through those owners: a direct write does not compile.
#include "core/Core.h"

namespace zelvo {

class SharedState;
class Notices;
class DeviceSettings;
class Store;
class Commands;
class Status;
class Messages;
class Discovery;
class Consumption;
class Navigation;
class BottomBar;
class Programmes;
class AccessPoint;
class Registration;
class Statistics;
class PushTopics;

struct Context : CoreView {
  SharedState& state;
  Notices& notices;
  Store& store;
  Commands& commands;
  Status& status;
  Messages& messages;
  Discovery& discovery;
  Consumption& consumption;
  Navigation& nav;
  BottomBar& bar;
  Programmes& programmes;
  AccessPoint& accessPoint;
  Registration& registration;
  Statistics& statistics;
  PushTopics& pushTopics;
  DeviceSettings& deviceSettings;
};

}  // namespace zelvo
