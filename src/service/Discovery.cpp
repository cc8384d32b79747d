#include "service/Discovery.h"
#include "app/App.h"

namespace zelvo {

Discovery::Discovery(App& app) : app_(app) {}

void Discovery::comprobar_tipo_de_dispositivos() {
}

void Discovery::borrar_zelvo_de_db(const std::string& idzelvo) {
  (void)idzelvo;
}

}  // namespace zelvo
