#pragma once
// The push topics of the current home: one per device id, of every device type.
// The notification switch and the loading of a home both end here, so what is
// subscribed always follows "notify_enc" and the home: on "SI" every device of
// the home is subscribed, on "NO" every topic this process subscribed, of any
// home, and every device of the home are unsubscribed, and a home replacing
// another first unsubscribes the other's. The ids come from the three status
// lists asked of the service (the device screens poll only their own type); at
// most `kMaxTopics` are subscribed. A reply of an earlier change is dropped, so
// the newest change wins. Nothing here touches `datos` beyond reading it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "runtime/Http.h"
#include "service/StatusReply.h"

namespace zelvo {

struct Core;

class PushTopics {
 public:
  static constexpr size_t kMaxTopics = 64;

  explicit PushTopics(Core& core);
  // After `activar_notificacion` changed: the home's devices follow it.
  void apply();
  // After the current home was loaded into `datos`: a home other than the one
  // followed so far drops the old home's topics and, with "SI", takes its own.
  void onHomeLoaded();

  // Topics subscribed through here and not unsubscribed since.
  const std::set<std::string>& subscribedTopics() const { return subscribed_; }

  // The device ids of a status reply of `kind`, in order; none for "&", "%" or
  // anything without a complete record.
  static std::vector<std::string> idsOfReply(DeviceKind kind, const std::string& reply);

 private:
  void requestIds();
  void onIds(DeviceKind kind, const rt::HttpResult& res, uint64_t generation);
  void unsubscribeAll();

  Core& core_;
  std::optional<std::string> home_;  // whose devices are followed; none before the first load
  std::set<std::string> subscribed_;
  uint64_t generation_ = 0;  // moves on at each change; older replies are dropped
  bool limitLogged_ = false;
};

}  // namespace zelvo
