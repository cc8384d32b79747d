/*
 * Keeps the simulator's shared state in memory and writes device changes through to the store. The
 * constructor loads devices, programmes and samples; a device that is added, takes a publish or is
 * set up again ends in settleAndReport, which refreshes and saves it. The account methods lock the
 * mutex themselves, while the device methods expect the caller to hold it already. Set-up devices
 * join either by elapsed time or by counted status requests, and both ways end in reportIfHeard.
 */
#include "world/World.h"

#include <algorithm>
#include <cstdio>

#include <openssl/hmac.h>
#include <openssl/rand.h>

#include "devices/DeviceModel.h"
#include "store/PasswordHasher.h"

World::World(Store s, SimClock c) : store(std::move(s)), clock(c) {
  cacheKey_.assign(32, '\0');
  RAND_bytes(reinterpret_cast<unsigned char*>(cacheKey_.data()), static_cast<int>(cacheKey_.size()));
  for (Device& d : store.loadDevices()) {
    // Saved by another build that played a type this one does not: left out.
    if (!findDeviceType(d.type)) {
      std::fprintf(stderr, "zelvo-sim: device %s of unknown type \"%s\" left out\n", d.id.c_str(), d.type.c_str());
      continue;
    }
    devices.emplace(d.id, std::move(d));
  }
  programmes = store.loadProgrammes();
  samples = store.loadSamples();
}

std::string World::keyedDigest(const std::string& user, const std::string& password) const {
  std::string msg = user;
  // The zero byte separates the two parts, so user "ab" with password "c" and user "a" with
  // password "bc" do not give the same message.
  msg.push_back('\0');
  msg += password;
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  HMAC(EVP_sha256(), cacheKey_.data(), static_cast<int>(cacheKey_.size()),
       reinterpret_cast<const unsigned char*>(msg.data()), msg.size(), out, &len);
  return std::string(reinterpret_cast<char*>(out), len);
}

// Looks up the remembered digest under the lock, runs the slow hash without it, then locks again
// to store the result. An unknown user and a wrong password both give false.
bool World::authenticate(const std::string& user, const std::string& password) {
  if (user.empty()) return false;
  const std::string digest = keyedDigest(user, password);
  std::optional<PasswordHash> stored;
  {
    std::lock_guard lock(mutex);
    const auto it = verified_.find(user);
    if (it != verified_.end() && it->second == digest) return true;
    stored = store.accountHash(user);
  }
  if (!stored || !PasswordHasher::verify(password, *stored)) return false;
  std::lock_guard lock(mutex);
  // The account may have got a new password while the hash ran.
  const auto now = store.accountHash(user);
  // Without this comparison, a login overlapping resetPassword could put the old password's digest
  // back after the reset had erased it.
  if (!now || now->hash != stored->hash) return false;
  verified_[user] = digest;
  return true;
}

bool World::createAccount(const std::string& user, const std::string& password) {
  const auto hash = PasswordHasher::make(password);
  if (!hash) return false;
  std::lock_guard lock(mutex);
  return store.addAccount(user, *hash);
}

bool World::resetPassword(const std::string& user, const std::string& password) {
  const auto hash = PasswordHasher::make(password);
  if (!hash) return false;
  std::lock_guard lock(mutex);
  if (!store.accountHash(user)) return false;
  store.setAccountHash(user, *hash);
  // Otherwise the old password would still match its remembered digest and be accepted without a
  // hash check.
  verified_.erase(user);
  return true;
}

std::vector<Device*> World::devicesOf(const std::string& owner, const std::string& type) {
  std::vector<Device*> out;
  for (auto& [id, d] : devices)
    if (d.owner == owner && (type.empty() || d.type == type)) out.push_back(&d);
  // The map is ordered by id, so creation order has to come from seq. The pointers stay valid
  // until their device is removed.
  std::sort(out.begin(), out.end(), [](const Device* a, const Device* b) { return a->seq < b->seq; });
  return out;
}

Device* World::ownedDevice(const std::string& owner, const std::string& id) {
  const auto it = devices.find(id);
  if (it == devices.end() || it->second.owner != owner) return nullptr;
  return &it->second;
}

Programme& World::programmeOf(const Device& d) {
  auto it = programmes.find(d.id);
  // The default is created in memory only; nothing is saved to the store here.
  if (it == programmes.end()) it = programmes.emplace(d.id, Programme::defaults(d.type)).first;
  return it->second;
}

std::string World::newDeviceId(const std::string& type) {
  const char* prefix = deviceType(type).idPrefix;
  while (true) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%s%06llX", prefix, static_cast<unsigned long long>(rng_() & 0xFFFFFF));
    // Draws again while the id is taken by a current device; the random part has 24 bits, written
    // as six hex digits.
    if (!devices.count(buf)) return buf;
  }
}

Device& World::addDevice(const std::string& owner, const std::string& type, const std::string& zone,
                         const std::string& id) {
  Device d;
  d.id = id.empty() ? newDeviceId(type) : id;
  d.owner = owner;
  d.type = type;
  d.zone = cleanZone(zone);
  d.seq = store.nextSeq();
  d.value = d.kind().startValue;
  d.manualTarget = d.kind().startTarget;
  d.lastSample = clock.realNow();
  const Programme p = Programme::defaults(type);
  // The programme goes in before settleAndReport, which looks it up to advance the new device.
  programmes[d.id] = p;
  store.saveProgramme(d.id, p);
  Device& placed = devices.emplace(d.id, std::move(d)).first->second;
  settleAndReport(placed);
  return placed;
}

void World::removeDevice(const std::string& id) {
  // Drops records still on their way, so that a device added later under the same id does not take
  // them.
  std::erase_if(pendingPublishes, [&id](const PendingPublish& p) { return p.device == id; });
  devices.erase(id);
  programmes.erase(id);
  samples.erase(id);
  store.deleteDevice(id);
}

void World::settleAndReport(Device& d) {
  DeviceModel::advance(d, programmeOf(d), clock.deviceNow(), 0);
  // A device that is not reporting keeps its last record; it gets one here only if it has none
  // yet.
  if (d.reporting || d.record.empty()) DeviceModel::report(d, clock.realNow());
  store.saveDevice(d);
}

Device World::afterPending(const Device& d) const {
  Device next = d;
  for (const PendingPublish& p : pendingPublishes)
    if (p.device == d.id) p.record.applyTo(next);
  return next;
}

void World::applyDuePublishes(std::chrono::steady_clock::time_point now) {
  // Stops at the first record not yet due, so records are taken in the order received even if a
  // later one has an earlier due time.
  while (!pendingPublishes.empty() && pendingPublishes.front().due <= now) {
    const PendingPublish p = std::move(pendingPublishes.front());
    pendingPublishes.pop_front();
    const auto it = devices.find(p.device);
    if (it == devices.end()) continue;  // removed meanwhile
    Device& d = it->second;
    const bool taken = p.record.applyTo(d);
    // Only the device's latest publish sets the visible state; an older one finishing does not
    // overwrite it.
    if (d.lastPublishSeq == p.seq) d.lastPublishState = taken ? "taken" : "refused";
    settleAndReport(d);
  }
}

void World::startJoining(SetupDevice& s, bool knownAccount) {
  s.knownAccount = knownAccount;
  s.onHomeNetwork = false;
  if (joinRule.afterPolls > 0) {
    s.pollsToJoin = joinRule.afterPolls;
    return;
  }
  // The sign of pollsToJoin selects the way of joining: -1 leaves the device to joinDue, a
  // positive count to countStatusRequest.
  s.pollsToJoin = -1;
  // The delay is device time: 10000 ms at speed 5 is 2000 ms of real time.
  const auto real = std::chrono::duration<double, std::milli>(joinRule.delay.count() / clock.speed());
  if (real.count() <= 0) {
    s.onHomeNetwork = true;
    reportIfHeard(s);
    return;
  }
  s.joinsAt = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(real);
}

void World::reportIfHeard(SetupDevice& s) {
  if (!s.configured || !s.onHomeNetwork) return;
  const auto it = devices.find(s.id);
  if (s.registered) {
    if (it == devices.end()) {
      addDevice(s.user, s.type, s.registeredZone, s.id);
      return;
    }
    Device& d = it->second;  // a device set up again moves to the account it now holds
    d.owner = s.user;
    d.zone = cleanZone(s.registeredZone);
    d.reporting = true;
    settleAndReport(d);
    return;
  }
  // The device stays on its home network but unlisted; a later call can still bring it in once it
  // is registered.
  if (!s.knownAccount) return;
  if (it == devices.end()) {
    addDevice(s.user, s.type, s.zone, s.id);
    return;
  }
  Device& d = it->second;
  if (d.owner != s.user) return;  // only the registration moves a device to another account
  d.reporting = true;
  settleAndReport(d);
}

void World::countStatusRequest(const std::string& user) {
  // reportIfHeard may add to devices but leaves setupDevices alone, so this loop's iterators stay
  // valid.
  for (auto& [id, s] : setupDevices) {
    if (!s.configured || s.onHomeNetwork || s.pollsToJoin <= 0 || s.user != user) continue;
    if (!s.registered && !s.knownAccount) continue;
    // With afterPolls 3 the count goes 2, 1, 0, and the third counted request brings the device
    // in.
    if (--s.pollsToJoin > 0) continue;
    s.onHomeNetwork = true;
    reportIfHeard(s);
  }
}

void World::joinDue(std::chrono::steady_clock::time_point now) {
  for (auto& [id, s] : setupDevices) {
    if (!s.configured || s.onHomeNetwork || s.pollsToJoin >= 0 || s.joinsAt > now) continue;
    s.onHomeNetwork = true;
    reportIfHeard(s);
  }
}

std::string cleanZone(const std::string& zone) {
  std::string out;
  for (const char c : zone) out.push_back(c == ',' || static_cast<unsigned char>(c) < 0x20 ? ' ' : c);
  if (out.size() > 40) {
    // Steps back while the first byte to be dropped is a UTF-8 continuation byte. With 39 ASCII
    // bytes and then a two-byte character, byte 40 is its second half, so the cut moves to 39 and
    // the whole character goes.
    std::size_t cut = 40;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out.resize(cut);
  }
  return out;
}
