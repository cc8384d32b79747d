#pragma once
// The homes on the phone: data.db with `datos_alfa` and `datoswifi`, every value
// bound, passwords kept in the credential store and never in the database.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelvo {

class App;

class Store {
 public:
  explicit Store(App& app);
  ~Store();
  // Opens or creates data.db in the documents directory, with its tables.
  void open();
  void Iniciotabladatos();
  void SQLtoVariables();
  void usuariosendb();
  void listadousuarios();
  void eliminartablas();
  void cambio_usuario_seleccionado(const std::string& user);
  // Adds a home row; false when the statement fails (for instance the user is stored).
  bool insertarVivienda(const std::string& user, const std::string& password, const std::string& usuarioactual, const std::string& vivienda);
  // Deletes a home row and its stored password.
  bool borrarVivienda(const std::string& user);
  // Marks `user` as the current home ("1") and every other row "0".
  void marcarActual(const std::string& user);

 private:
  App& app_;
};

}  // namespace zelvo
