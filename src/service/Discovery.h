#pragma once
// Which device types the current home has (the bottom bar's swipe range), and
// removing a device from the account.
#include <cstdint>
#include <string>

#include "runtime/Http.h"

namespace zelvo {

class App;

class Discovery {
 public:
  explicit Discovery(App& app);
  // Without an account, opens the link-device screen and asks nothing.
  void comprobar_tipo_de_dispositivos();
  void borrar_zelvo_de_db(const std::string& idzelvo);

 private:
  void onTypes(const rt::HttpResult& res);

  App& app_;
};

}  // namespace zelvo
