#pragma once
// Settings of one simulator run, from the command line.
#include <string>

struct SimOptions {
  std::string stateDir;
  std::string seed;  // "" or "demo"
  int httpsPort = 0;
  int graphPort = 0;
  int apPort = 0;
  int adminPort = 0;
  double speed = 1.0;
  std::string demoUser = "demo";
  std::string demoPassword = "demo";
  std::string pushUrl;  // empty: no push alerts
  std::string pushUser = "service";
  std::string pushPassword;
  // Lenient: take requests that break their endpoint's form, as a person
  // trying things by hand may send them.
  bool lenient = false;
  // How long a device takes to act on a publish-state record; 0 for at once.
  int publishDelayMs = 3000;
  // How long a set-up device takes to get onto its home network after its first
  // configuration, in device time; 0 for at once. A few seconds, like a device
  // restarting onto the home network.
  int joinDelayMs = 8000;
  // Above 0: the device is instead on its home network at the N-th status
  // request of its account that the service answers (for apps on a virtual clock).
  int joinAfterPolls = 0;
  // A connection idle this long is closed: longer than the app's 6.5 s poll, as a
  // real service keeps a polling phone's connection.
  int idleSeconds = 15;
};
