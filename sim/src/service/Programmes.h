#pragma once
// Weekly programme and profile endpoints: read (per heating/cooling code
// "modo"), day write, profile write, day copy, clear. A request without a
// code (a blinds controller has none) uses "C".
//   programme read: "<day asked>#<code>" then seven day strings, each + ","
//   profile read:   "#," then "id,value," for ids 0 to 9
#include "server/Router.h"
#include "world/World.h"

class Programmes {
 public:
  explicit Programmes(World& world) : world_(world) {}
  void install(Router& router);

  Reply read(const Query& q);
  Reply readProfiles(const Query& q);
  Reply writeDay(const Query& q);
  Reply writeProfile(const Query& q);
  Reply copyDay(const Query& q);
  Reply clear(const Query& q);

 private:
  // The programme of the account's device "idzelvo", or null; call with the
  // lock held.
  Programme* own(const Query& q);

  World& world_;
};
