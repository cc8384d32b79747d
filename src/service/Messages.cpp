#include "service/Messages.h"
#include "app/App.h"

namespace zelvo {

Messages::Messages(App& app) : app_(app) {}

void Messages::mostrar_mensajes() {
}

}  // namespace zelvo
