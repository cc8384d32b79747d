#pragma once
// The account check every endpoint starts with: "user" and the password
// under "newpass" (or "pass" on the publish endpoint).
#include "text/Query.h"
#include "world/World.h"

inline bool loginOk(World& world, const Query& q, const char* passKey = "newpass") {
  return world.authenticate(q.value("user"), q.value(passKey));
}
