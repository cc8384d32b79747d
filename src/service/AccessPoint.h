#pragma once
// The requests to a device, plain HTTP: the network list, always to the set-up
// address (`settings.apAddress`, "192.168.4.1" by default, whatever `ip` holds),
// and the configuration, to the address in `ip`. A device serves both addresses
// on the same port, so a typed address without a port takes the set-up address's.
// The configuration sends the loaded home's account, or a proposed one when no
// home is loaded, and reports how the reply went; storing the home, registering
// the device and what the user sees next are the caller's.
#include <functional>
#include <string>

#include "service/AccountProposal.h"
#include "service/CallGate.h"
#include "service/DeviceReplies.h"
#include "service/Requests.h"

namespace rt {
struct HttpResult;
}

namespace zelvo {

struct Core;

struct ConfigOutcome {
  enum class What {
    NoData,    // no reply, or one without the "#" marker
    Rejected,  // the user field is outside "00".."zz": nothing is stored
    Accepted,  // `user`, `pass` and `idzelvo` hold fields 1, 2 and 0
  };
  What what = What::NoData;
  std::string statusLine;  // the status line, its password masked
  bool firstTime = false;  // no home was loaded: the proposed account was sent
  ConfigRecord record;
  ProposedAccount sentAccount;  // the account sent
};

// The open network a device in set-up mode offers.
inline constexpr const char* kDeviceNetwork = "ZELVO";

class AccessPoint {
 public:
  explicit AccessPoint(Core& core);
  // Asks for the network list; a reply with the marker fills `redes_wifi` from
  // position 1 (the list is not emptied first) and calls `onList`. The device's
  // own network "ZELVO" is left out. While a list request is open another is not
  // sent: a device that never answers sees one at a time, however often the
  // caller asks; the latest `onList` is the one run.
  void solicitar_recibir_wifis(std::function<void()> onList);
  // The set-up address as `ip`, the home network `wificasa` and its password, and
  // the device's `zona`: what the next configuration sends.
  void setHomeNetwork(const std::string& wificasa, const std::string& newpasscasa, const std::string& zona);
  // The address of a device already on the home network, typed by the user, as `ip`.
  void setDeviceAddress(const std::string& ip);
  // The network list (`redes_wifi`) emptied: the next list starts from nothing.
  void forgetNetworks();
  // Sends the configuration to `ip`, with the defaults filled in first ("Casa" for
  // an unset `zona`, empty `wificasa` and `newpasscasa` for an unset `wificasa`).
  // While a configuration is open another sends nothing and changes nothing: the
  // open one's reply, however late, is the one reported.
  void iniciarzelvoipwifi(std::function<void(const ConfigOutcome&)> done);

  // "http://" + host, with the set-up address's port when `host` names none.
  std::string deviceAddress(const std::string& host) const;
  Request networksRequest() const;
  // A proposed user name is left out of the loggable form like the passwords.
  Request configRequest(const std::string& ip, const ProposedAccount& account, bool proposal, const std::string& zona,
                        const std::string& wificasa, const std::string& newpasscasa) const;

 private:
  void onConfig(const rt::HttpResult& res, bool firstTime, const ProposedAccount& sentAccount,
                const std::function<void(const ConfigOutcome&)>& done);

  Core& core_;
  std::function<void()> onNetworks_;
  CallGate networks_;
  CallGate config_;
};

}  // namespace zelvo
