#pragma once
// Messages the service holds for a device's owner: the pending one (oldest
// neither shown nor answered), marking it shown, and storing the answer.
#include "server/Router.h"
#include "world/World.h"

class Messages {
 public:
  explicit Messages(World& world) : world_(world) {}
  void install(Router& router);

  Reply pending(const Query& q);
  Reply shown(const Query& q);
  Reply answer(const Query& q);

 private:
  // The message named by "id" when it is about "idzelvo" of the account.
  std::optional<Message> ownMessage(const Query& q);

  World& world_;
};
