#pragma once
// The demo home: an account with two thermostats, two blinds controllers
// and a meter, a week of recorded samples made by running the device models
// over the past week, the default programmes and profile values, and one
// pending message. Seeding a state directory that has the account already
// changes nothing.
#include <string>

#include "world/World.h"

namespace DemoSeed {

// True when the home was created now, false when the account existed.
bool seed(World& world, const std::string& user, const std::string& password);

}  // namespace DemoSeed
