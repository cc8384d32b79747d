#pragma once
// The whole simulator: opens the state directory (database, certificate,
// request log), seeds the demo home when asked, starts the device clock and
// the loopback servers (HTTPS service, graph pages, admin, and one access
// point per device in set-up mode, the first one opened at start), connects
// to the push broker when one is named (each device tick then publishes the
// switch alerts), and writes DIR/endpoints once everything serves.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/SimOptions.h"
#include "server/Faults.h"
#include "server/FrontServer.h"
#include "server/RequestLog.h"
#include "store/Certificate.h"
#include "world/DeviceTicker.h"
#include "world/World.h"

class Accounts;
class StatusReplies;
class Publishing;
class Messages;
class Programmes;
class Consumption;
class Statistics;
class GraphPages;
class AccessPoint;
class Admin;
class AlertPublisher;
class SwitchAlerts;

class Simulator {
 public:
  explicit Simulator(SimOptions options);
  ~Simulator();

  // Error text on failure.
  std::optional<std::string> start();
  void stop();

  std::string serviceUrl() const;
  std::string graphUrl() const;
  std::string adminUrl() const;
  std::string apAddress() const;
  std::string caPath() const;
  std::string logPath() const;
  const std::string& startupSetupId() const { return startupSetupId_; }
  bool seededNow() const { return seededNow_; }

 private:
  // A device in set-up mode on its own access point; an existing device
  // when id names one, else a new device of the type.
  std::optional<int> openSetup(const std::string& type, const std::string& id, int port);
  bool writeEndpoints();
  FrontServer::Setup serverSetup(std::size_t connections, bool strict) const;

  struct AccessPointServer {
    std::unique_ptr<AccessPoint> page;
    std::unique_ptr<FrontServer> server;
  };

  SimOptions options_;
  std::unique_ptr<World> world_;
  std::optional<Certificate> certificate_;
  std::unique_ptr<RequestLog> log_;
  Faults faults_;
  std::unique_ptr<DeviceTicker> ticker_;
  std::unique_ptr<FrontServer> service_;
  std::unique_ptr<FrontServer> graph_;
  std::unique_ptr<FrontServer> admin_;
  std::mutex setupMutex_;  // guards accessPoints_
  std::vector<AccessPointServer> accessPoints_;
  std::unique_ptr<Accounts> accounts_;
  std::unique_ptr<StatusReplies> status_;
  std::unique_ptr<Publishing> publishing_;
  std::unique_ptr<Messages> messages_;
  std::unique_ptr<Programmes> programmes_;
  std::unique_ptr<Consumption> consumption_;
  std::unique_ptr<Statistics> statistics_;
  std::unique_ptr<GraphPages> graphPages_;
  std::unique_ptr<Admin> adminPages_;
  std::unique_ptr<AlertPublisher> alertPublisher_;
  std::unique_ptr<SwitchAlerts> switchAlerts_;
  std::string startupSetupId_;
  int startupApPort_ = 0;
  bool seededNow_ = false;
  bool started_ = false;
};
