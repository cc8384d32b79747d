#pragma once
// What the shell and the screens are handed: the core (runtime, settings, shared
// state, log), the notices, the store, the service calls, the navigation between
// screens and the bottom bar. It refers to what the composition root owns; no
// screen is reachable through it except by `ventana` name.
#include "core/Core.h"

namespace zelvo {

class Notices;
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

struct Context : Core {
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
};

}  // namespace zelvo
