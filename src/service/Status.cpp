#include "service/Status.h"
#include "app/App.h"

namespace zelvo {

Status::Status(App& app) : app_(app) {}

void Status::datosestado() {
}

void Status::datosestado_persi() {
}

void Status::datosestado_medidor() {
}

}  // namespace zelvo
