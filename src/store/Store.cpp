#include "store/Store.h"
#include "app/App.h"

namespace zelvo {

Store::Store(App& app) : app_(app) {}

Store::~Store() = default;

void Store::open() {
}

void Store::Iniciotabladatos() {
}

void Store::SQLtoVariables() {
}

void Store::usuariosendb() {
}

void Store::listadousuarios() {
}

void Store::eliminartablas() {
}

void Store::cambio_usuario_seleccionado(const std::string& user) {
  (void)user;
}

bool Store::insertarVivienda(const std::string& user, const std::string& password, const std::string& usuarioactual, const std::string& vivienda) {
  (void)user;
  (void)password;
  (void)usuarioactual;
  (void)vivienda;
  return false;
}

bool Store::borrarVivienda(const std::string& user) {
  (void)user;
  return false;
}

void Store::marcarActual(const std::string& user) {
  (void)user;
}

}  // namespace zelvo
