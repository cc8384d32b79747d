#pragma once
// Which device types the current home has, and removing a device from the account.
#include <cstdint>
#include <string>

namespace zelvo {

class App;

class Discovery {
 public:
  explicit Discovery(App& app);
  void comprobar_tipo_de_dispositivos();
  void borrar_zelvo_de_db(const std::string& idzelvo);

 private:
  App& app_;
};

}  // namespace zelvo
