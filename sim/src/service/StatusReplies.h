#pragma once
// The three status endpoints: every device of the account of one type, one
// record each, from what the devices last reported. The thermostat reply is
// "#", the records, and one closing character that the app discards; blinds
// and meter replies carry the records from the first character. "&" when
// the account is refused or has no device of the type.
#include "server/Router.h"
#include "world/World.h"

class StatusReplies {
 public:
  static constexpr char kClosing = '$';

  explicit StatusReplies(World& world) : world_(world) {}
  void install(Router& router);

  Reply reply(const Query& q, const DeviceType& type);

 private:
  World& world_;
};
