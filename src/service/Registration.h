#pragma once
// Registering a newly configured device on the service under the account it was
// given. Each registration has its own repeating timer (2000 ms, no limit, the
// first attempt 2000 ms after the start); it belongs to no screen, so it survives
// every change of screen and stops only on its own success. A tick while the last
// attempt is still open sends nothing (CallGate): a service that hangs sees one at
// a time, and its late "#" is a success like any other. A failed attempt shows
// "Esperando conexion de Red"; success is reported once to the caller, which
// decides what the user sees next. A device registered just now is listed by the
// service only once it has joined the home network: `registeredRecently` tells the device
// screens to wait for it rather than ask for a device.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "runtime/Timers.h"
#include "service/CallGate.h"
#include "service/Requests.h"

namespace rt {
struct HttpResult;
}

namespace zelvo {

struct Core;
struct AppSettings;
class Notices;

struct RegistrationDesc {
  std::string user;
  std::string pass;  // never logged
  std::string idzelvo;
  std::string zona;
  bool userSecret = false;  // a proposed user name, left out of the log too
};

class Registration {
 public:
  static constexpr int64_t kPeriodMs = 2000;
  // How long after its registration a new device may take to show up.
  static constexpr int64_t kRecentMs = 120000;

  Registration(Core& core, Notices& notices);
  // Starts a registration; `onRegistered` runs once, on the first reply beginning
  // with "#".
  void registerDevice(RegistrationDesc desc, std::function<void()> onRegistered);
  // Registrations still waiting for their success.
  size_t attemptsInFlight() const { return attempts_.size(); }
  // A registration is waiting, or one succeeded less than `kRecentMs` ago.
  bool registeredRecently() const;

  static Request request(const AppSettings& settings, const RegistrationDesc& desc);

 private:
  struct Attempt {
    RegistrationDesc desc;
    std::function<void()> onRegistered;
    rt::Timer esperando_registrar_zelvo_en_db;
    CallGate open;  // the attempt waiting for its reply
  };
  void attempt(uint64_t id);
  void onReply(uint64_t id, const rt::HttpResult& res);

  Core& core_;
  Notices& notices_;
  uint64_t next_ = 1;
  std::optional<int64_t> lastRegistration_;  // clock time of the last success
  std::map<uint64_t, Attempt> attempts_;
};

}  // namespace zelvo
