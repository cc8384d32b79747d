#include "app/Simulator.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "app/Admin.h"
#include "app/DemoSeed.h"
#include "push/AlertPublisher.h"
#include "push/SwitchAlerts.h"
#include "service/AccessPoint.h"
#include "service/Accounts.h"
#include "service/Consumption.h"
#include "service/GraphPages.h"
#include "service/Messages.h"
#include "service/Programmes.h"
#include "service/Publishing.h"
#include "service/Statistics.h"
#include "service/StatusReplies.h"

namespace fs = std::filesystem;

namespace {
// Connections each server serves at once, a thread each.
constexpr std::size_t kServiceConnections = 512;
constexpr std::size_t kGraphConnections = 64;
constexpr std::size_t kAdminConnections = 16;
constexpr std::size_t kAccessPointConnections = 16;
}  // namespace

Simulator::Simulator(SimOptions options) : options_(std::move(options)) {}

// Leaves certificate and key unset, for the plain HTTP servers; the HTTPS service fills in its own
// Setup.
FrontServer::Setup Simulator::serverSetup(std::size_t connections, bool strict) const {
  FrontServer::Setup s;
  s.maxConnections = connections;
  s.strict = strict;
  s.idleSeconds = options_.idleSeconds;
  return s;
}

// Members are destroyed in reverse order of declaration, so the handlers and the alert publisher
// go before the servers and the ticker that use them. Those must therefore be stopped here first.
Simulator::~Simulator() { stop(); }

std::optional<std::string> Simulator::start() {
  std::error_code ec;
  fs::create_directories(options_.stateDir, ec);
  if (!fs::is_directory(options_.stateDir)) return "cannot create the state directory " + options_.stateDir;
  const fs::path dir = fs::absolute(options_.stateDir);

  std::string error;
  auto store = Store::open((dir / "zelvo-sim.db").string(), error);
  if (!store) return "cannot open the database: " + error;
  // The database library reports failures by exception; they end here.
  try {
    world_ = std::make_unique<World>(std::move(*store), SimClock(options_.speed));
    world_->joinRule = {std::chrono::milliseconds(options_.joinDelayMs), options_.joinAfterPolls};
    if (options_.seed == "demo") seededNow_ = DemoSeed::seed(*world_, options_.demoUser, options_.demoPassword);
  } catch (const std::exception& e) {
    return std::string("cannot read or seed the database: ") + e.what();
  }
  if (!options_.seed.empty() && options_.seed != "demo") return "unknown seed " + options_.seed;
  certificate_ = Certificate::loadOrCreate(dir.string(), error);
  if (!certificate_) return error;
  log_ = std::make_unique<RequestLog>((dir / "requests.log").string(), (dir / "refused.log").string());

  const bool strict = !options_.lenient;
  service_ = std::make_unique<FrontServer>(
      "service", *log_, &faults_,
      FrontServer::Setup{kServiceConnections, certificate_->cert(), certificate_->key(), strict, options_.idleSeconds});
  graph_ = std::make_unique<FrontServer>("graph", *log_, &faults_, serverSetup(kGraphConnections, strict));
  admin_ = std::make_unique<FrontServer>("admin", *log_, nullptr, serverSetup(kAdminConnections, false));

  accounts_ = std::make_unique<Accounts>(*world_);
  status_ = std::make_unique<StatusReplies>(*world_);
  publishing_ = std::make_unique<Publishing>(*world_, std::chrono::milliseconds(options_.publishDelayMs));
  messages_ = std::make_unique<Messages>(*world_);
  programmes_ = std::make_unique<Programmes>(*world_);
  consumption_ = std::make_unique<Consumption>(*world_);
  statistics_ = std::make_unique<Statistics>(*world_, strict);
  graphPages_ = std::make_unique<GraphPages>(*world_, strict);
  adminPages_ = std::make_unique<Admin>(
      *world_, faults_, [this](const std::string& type, const std::string& id) { return openSetup(type, id, 0); },
      [this](const std::string& id, const std::string& text) {
        if (!alertPublisher_) return false;
        alertPublisher_->publish(id, text);
        return true;
      });
  accounts_->install(service_->router());
  status_->install(service_->router());
  publishing_->install(service_->router());
  messages_->install(service_->router());
  programmes_->install(service_->router());
  consumption_->install(service_->router());
  statistics_->install(service_->router());
  graphPages_->install(graph_->router());
  adminPages_->install(admin_->router());

  ticker_ = std::make_unique<DeviceTicker>(*world_);
  if (!options_.pushUrl.empty()) {
    const auto at = AlertPublisher::parseUrl(options_.pushUrl);
    if (!at) return "the push address must be mqtt://HOST:PORT on loopback";
    alertPublisher_ = std::make_unique<AlertPublisher>();
    if (auto failed = alertPublisher_->start(*at, options_.pushUser, options_.pushPassword)) return failed;
    switchAlerts_ = std::make_unique<SwitchAlerts>();
    ticker_->afterStep([this](World& world) {
      for (const auto& alert : switchAlerts_->check(world.devices))
        alertPublisher_->publish(alert.deviceId, alert.text);
    });
  }
  ticker_->start();
  started_ = true;

  if (!service_->start(options_.httpsPort)) return "cannot serve HTTPS on port " + std::to_string(options_.httpsPort);
  if (!graph_->start(options_.graphPort)) return "cannot serve graphs on port " + std::to_string(options_.graphPort);
  if (!admin_->start(options_.adminPort)) return "cannot serve admin on port " + std::to_string(options_.adminPort);
  const auto ap = openSetup(kSetupType, {}, options_.apPort);
  if (!ap) return "cannot open the access point on port " + std::to_string(options_.apPort);
  startupApPort_ = *ap;
  {
    std::lock_guard lock(world_->mutex);
    for (const auto& [id, d] : world_->setupDevices)
      if (d.port == startupApPort_) startupSetupId_ = id;
  }
  if (!writeEndpoints()) return "cannot write " + (dir / "endpoints").string();
  return std::nullopt;
}

void Simulator::stop() {
  // Makes a second call, such as the destructor's after an explicit stop, do nothing.
  if (!started_) return;
  started_ = false;
  faults_.stop();  // hanging requests end first, so the servers can stop
  std::vector<AccessPointServer> aps;
  {
    std::lock_guard lock(setupMutex_);
    // Taken out under the lock but stopped without it, so a slow stop doesn't hold up an openSetup
    // that waits for the same mutex.
    aps.swap(accessPoints_);
  }
  for (auto& ap : aps) ap.server->stop();
  for (auto* s : {service_.get(), graph_.get(), admin_.get()})
    if (s) s->stop();
  // Before the world's lock is taken: a tick needs that lock, so waiting for the thread while
  // holding it could deadlock.
  ticker_->stop();
  std::lock_guard lock(world_->mutex);
  try {
    for (auto& [id, d] : world_->devices) world_->store.saveDevice(d);
  } catch (const std::exception&) {
    // The last reports are lost; the state of the last tick stays.
  }
  std::error_code ec;
  fs::remove(fs::absolute(options_.stateDir) / "endpoints", ec);
}

// Works in stages: choose the id, build the page and its server, register the device, open the
// port, then record the port. The world's lock is taken for short stretches and not across
// server->start(), since requests may arrive from then on and need it.
std::optional<int> Simulator::openSetup(const std::string& type, const std::string& id, int port) {
  SetupDevice d;
  {
    std::lock_guard lock(world_->mutex);
    d.id = id.empty() ? world_->newDeviceId(type) : id;
    d.type = type;
    // An installed device put back in set-up mode forgets its account: it
    // answers as a new device and is registered again.
    world_->setupDevices.erase(d.id);
  }
  // Declared before the server, as in AccessPointServer, so the server is destroyed first and
  // doesn't outlive the page its routes lead to.
  auto page = std::make_unique<AccessPoint>(*world_, d.id);
  auto server = std::make_unique<FrontServer>("ap:" + d.id, *log_, &faults_,
                                              serverSetup(kAccessPointConnections, !options_.lenient));
  page->install(server->router());
  {
    // Registered before the port opens, so its first request finds it.
    std::lock_guard lock(world_->mutex);
    world_->setupDevices[d.id] = d;
  }
  if (!server->start(port)) {
    std::lock_guard lock(world_->mutex);
    // Withdraws the registration, so no set-up device stays listed without a port to reach it.
    world_->setupDevices.erase(d.id);
    return std::nullopt;
  }
  // Read back from the server, as the port asked for may be 0.
  const int opened = server->port();
  {
    std::lock_guard lock(world_->mutex);
    world_->setupDevices[d.id].port = opened;
  }
  // The world's lock is released by now. This class never holds the two mutexes together, so their
  // order can't cause a deadlock.
  std::lock_guard lock(setupMutex_);
  accessPoints_.push_back({std::move(page), std::move(server)});
  return opened;
}

// Writes a temporary file in the same directory and renames it over the old one, so a reader finds
// either the earlier file or a complete new one. The process id in the name keeps two runs from
// sharing a temporary file.
bool Simulator::writeEndpoints() {
  const fs::path dir = fs::absolute(options_.stateDir);
  const fs::path tmp = dir / ("endpoints.tmp." + std::to_string(getpid()));
  {
    std::ofstream out(tmp);
    out << "service " << serviceUrl() << "\n"
        << "graph " << graphUrl() << "\n"
        << "ca " << caPath() << "\n"
        << "ap " << apAddress() << "\n"
        << "admin " << adminUrl() << "\n";
    if (options_.seed == "demo") out << "user " << options_.demoUser << "\n";
    out << "pid " << getpid() << "\n";
    // Flushing brings out write errors before the rename, and the end of the block closes the
    // file.
    if (!out.flush()) return false;
  }
  std::error_code ec;
  fs::rename(tmp, dir / "endpoints", ec);
  return !ec;
}

// This and the accessors below, except apAddress, dereference objects that start() creates, so
// they need a start that got that far. apAddress gives port 0 until the first access point is
// open.
std::string Simulator::serviceUrl() const { return "https://127.0.0.1:" + std::to_string(service_->port()); }
std::string Simulator::graphUrl() const { return "http://127.0.0.1:" + std::to_string(graph_->port()); }
std::string Simulator::adminUrl() const { return "http://127.0.0.1:" + std::to_string(admin_->port()); }
std::string Simulator::apAddress() const { return "127.0.0.1:" + std::to_string(startupApPort_); }
std::string Simulator::logPath() const { return log_->path(); }
std::string Simulator::caPath() const { return certificate_->caPath(); }
