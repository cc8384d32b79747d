#pragma once
// The admin interface for tests and demos (plain HTTP on loopback):
//   /admin/account?user=&password=         create an account (or set its password)
//   /admin/message?id=&title=&text=        hold a message for a device -> "#<message id>"
//   /admin/device/report?id=&on=0|1        stop or resume a device's reports
//   /admin/device/setup?type=&id=          put a device in set-up mode on a new
//                                          access point -> "#127.0.0.1:<port>,<id>"
//   /admin/devices?user=                   "#" then "id,type,zone,reporting," per device
//   /admin/messages?id=                    a device's messages (all when no id): "#" then
//                                          "message id,device,shown 0|1,answer," each,
//                                          the answer "SI", "NO" or empty
//   /admin/device/publish?id=              the last publish-state record sent to the
//                                          device: "#" state "," record, the state
//                                          pending|taken|refused
//   /admin/device/wifi?id=                 the home network each set-up device (or the
//                                          one named) was sent: "#" then "id,name,password,"
//                                          each, name and password percent-encoded
//   /admin/device/networks?id=&name=...    the network list of a set-up device (every one
//                                          when no id): one name per "name" key, in order;
//                                          none for an empty list
//   /admin/device/add?user=&type=&zone=    a device for an existing account -> "#<id>"
//   /admin/device/alert?id=                publish the device's alert as it stands now
//                                          (its switch or opening) -> "#<text>"; "&"
//                                          without a push broker
//   /admin/fault?path=&kind=&ms=&count=    inject a fault (delay|drop|amp|pct|garbage|
//                                          noextra|hang)
//   /admin/fault/clear?path=               clear one path's fault, or all
// Replies "#..." on success, "&" on a refused request. The admin server
// listens on loopback only and its replies are never logged.
#include <functional>
#include <optional>
#include <string>

#include "server/Faults.h"
#include "server/Router.h"
#include "world/World.h"

class Admin {
 public:
  // Opens an access point for a device in set-up mode; returns its port.
  using OpenSetup = std::function<std::optional<int>(const std::string& type, const std::string& id)>;
  // Publishes an alert on a device's topic; false without a broker.
  using PublishAlert = std::function<bool(const std::string& id, const std::string& text)>;

  Admin(World& world, Faults& faults, OpenSetup openSetup, PublishAlert publishAlert)
      : world_(world), faults_(faults), openSetup_(std::move(openSetup)), publishAlert_(std::move(publishAlert)) {}
  void install(Router& router);

 private:
  Reply account(const Query& q);
  // A device of `type` named `zone` for an existing account, reporting at once.
  Reply addDevice(const Query& q);
  Reply message(const Query& q);
  Reply report(const Query& q);
  Reply setup(const Query& q);
  Reply devices(const Query& q);
  Reply messages(const Query& q);
  Reply lastPublish(const Query& q);
  Reply wifi(const Query& q);
  Reply networks(const Query& q);
  Reply fault(const Query& q);
  Reply alert(const Query& q);

  World& world_;
  Faults& faults_;
  OpenSetup openSetup_;
  PublishAlert publishAlert_;
};
