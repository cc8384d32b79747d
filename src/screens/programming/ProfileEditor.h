#pragma once
// The profile editor: the ten profiles with their values and colours, the selected
// profile with two arrows, its value with four step buttons clamped by the device
// kind, "Atras" and "Guardar". Changing the selection reloads the stored value,
// dropping an unsaved change. A profile whose value never arrived shows "--": its
// steps do nothing and "Guardar" is refused with a notice, so that no made-up
// value reaches the device. It draws into the group it is opened in.
#include <functional>
#include <optional>
#include <string>

#include "runtime/Scene.h"
#include "screens/programming/EditorRules.h"

namespace zelvo {

struct Context;

class ProfileEditor {
 public:
  struct Acciones {
    std::function<void(int idperfil, double valor)> guardar;
    std::function<void()> atras;
  };
  explicit ProfileEditor(Context& ctx);

  // Replaces an editor already open; profile 0 selected.
  void abrir(rt::Obj parent, TipoPerfil tipo, const std::string& unidad, Acciones acciones);
  void cerrar();
  bool abierto() const { return bool(grupo_); }
  int seleccionado() const { return seleccionado_; }
  std::optional<double> valor() const { return valor_; }

  static constexpr float kTitleY = 140, kLegendY = 184, kRowsY = 222, kRowStep = 32;
  static constexpr float kSelectionY = 578, kSelectedY = 618;
  static constexpr float kValueHeaderY = 732, kValueY = 780;
  static constexpr float kActionsY = 1012;

 private:
  void dibujarFilas();
  void dibujarSeleccion();
  void cargarValor();
  bool alBoton(const rt::TouchEvent& e, const std::function<void()>& cambio);

  Context& ctx_;
  TipoPerfil tipo_ = TipoPerfil::Termostato;
  std::string unidad_;
  Acciones acciones_;
  int seleccionado_ = 0;
  std::optional<double> valor_;  // absent while the stored value is unknown
  rt::Obj grupo_, filas_, seleccion_;
};

}  // namespace zelvo
