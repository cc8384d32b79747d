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
};
