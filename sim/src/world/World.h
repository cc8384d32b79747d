#pragma once
// Everything the service and the devices share: the store, the devices with
// their programmes and samples, the accounts and the clock. One lock guards
// it all; every public member below `mutex` is read or written only with it
// held, except `authenticate`, which takes it itself (the slow password hash
// runs outside it).
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "devices/Device.h"
#include "devices/Programme.h"
#include "devices/PublishRecord.h"
#include "devices/Sample.h"
#include "devices/SetupDevice.h"
#include "devices/SimClock.h"
#include "store/Store.h"

// A record on its way to a device, which takes it at `due`.
struct PendingPublish {
  std::string device;
  PublishRecord record;
  long seq = 0;
  std::chrono::steady_clock::time_point due;
};

struct Activation {
  std::string owner;
  std::string type;
  std::string zone;
  std::time_t dueReal = 0;
};

class World {
 public:
  World(Store store, SimClock clock);

  // True when the account exists and the password is right. Takes the lock.
  bool authenticate(const std::string& user, const std::string& password);
  // Creates the account; false when it exists already. Takes the lock.
  bool createAccount(const std::string& user, const std::string& password);
  // Sets a new password on an existing account. Takes the lock.
  bool resetPassword(const std::string& user, const std::string& password);

  std::mutex mutex;
  Store store;
  SimClock clock;
  std::map<std::string, Device> devices;
  std::map<std::string, Programme> programmes;
  std::map<std::string, std::vector<Sample>> samples;
  std::vector<Activation> activations;
  std::deque<PendingPublish> pendingPublishes;  // in the order received
  long publishSeq = 0;
  std::map<std::string, SetupDevice> setupDevices;  // by device id

  // How long a set-up device takes to get onto its home network after its first
  // configuration: `delay` of device time (the clock's speed shortens it), or,
  // when `afterPolls` is above 0, the status requests of its account the service
  // answers once it knows that account (the N-th lists it), for runs whose app
  // is on a virtual clock. Set before the servers start.
  struct JoinRule {
    std::chrono::milliseconds delay{0};
    int afterPolls = 0;
  };
  JoinRule joinRule;
  // A set-up device's first configuration: its way onto its home network starts.
  void startJoining(SetupDevice& s, bool knownAccount);
  // Once on its home network, the device reports under its account when the
  // service knows it: a registered device moves to (or joins) the account it
  // holds, one configured with a known account joins it unless it is another's.
  void reportIfHeard(SetupDevice& s);
  // A status request of the account: devices joining by requests count it.
  void countStatusRequest(const std::string& user);
  // Devices joining by time whose time has come get onto their home network.
  void joinDue(std::chrono::steady_clock::time_point now);

  // The account's devices of a type in creation order (all types when empty).
  std::vector<Device*> devicesOf(const std::string& owner, const std::string& type = {});
  // The device when it exists and belongs to the account.
  Device* ownedDevice(const std::string& owner, const std::string& id);
  Programme& programmeOf(const Device& d);
  // A new device with its default programme, reported once and saved; a
  // fresh id unless one is given.
  Device& addDevice(const std::string& owner, const std::string& type, const std::string& zone,
                    const std::string& id = {});
  std::string newDeviceId(const std::string& type);
  void removeDevice(const std::string& id);
  // Brings the device to now (no time step), reports it and saves it.
  void settleAndReport(Device& d);
  // The device as it will be once it has taken every record still on its
  // way to it.
  Device afterPending(const Device& d) const;
  // Lets each device take the records whose time has come, and report.
  void applyDuePublishes(std::chrono::steady_clock::time_point now);

 private:
  std::string keyedDigest(const std::string& user, const std::string& password) const;

  std::mt19937_64 rng_{std::random_device{}()};
  // Logins already checked against their hash in this run, by user: a keyed
  // digest with a per-run key, held only in memory, so that polling does not
  // pay the hash at every request.
  std::string cacheKey_;
  std::unordered_map<std::string, std::string> verified_;
};

// Zone names travel inside comma-separated records: commas and control bytes
// become blanks, and the name is cut to 40 bytes on a character boundary.
std::string cleanZone(const std::string& zone);
