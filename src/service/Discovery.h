#pragma once
// Which device types the current home has (the bottom bar's swipe range), and
// removing a device from the account. One type list open at a time: a start
// sequence that finds one open sends nothing, and the open one's reply, however
// late, sets the types. A removal is a write (WriteCall).
#include <cstdint>
#include <functional>
#include <string>

#include "runtime/Http.h"
#include "service/CallGate.h"
#include "service/WriteCall.h"

namespace zelvo {

struct Core;
class Notices;

class Discovery {
 public:
  Discovery(Core& core, Notices& notices);
  // Without an account, asks nothing and reports it to `homeMissing`.
  void comprobar_tipo_de_dispositivos();
  // Set once by the composition root: what follows when no home is stored.
  void setOnNoHome(std::function<void()> f) { onNoHome_ = std::move(f); }
  void borrar_zelvo_de_db(const std::string& idzelvo);

 private:
  void onTypes(const rt::HttpResult& res);

  Core& core_;
  Notices& notices_;
  std::function<void()> onNoHome_;
  CallGate types_;
  WriteCall removal_;
};

}  // namespace zelvo
