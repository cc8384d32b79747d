#pragma once
// The period editor below the day view: start and end times in four fields with
// up and down buttons, the profile chosen with two arrows, "Atras" and
// "Confirmar". It refuses a period whose start is not before its end with a
// notice and stays open for correction; an accepted period goes to the screen,
// which sends it and rebuilds. It draws into the group it is opened in, so the
// screen's tear-down removes it.
#include <functional>
#include <string>

#include "runtime/Scene.h"
#include "screens/programming/EditorRules.h"

namespace zelvo {

struct Context;

class PeriodEditor {
 public:
  struct Acciones {
    std::function<void(const Periodo&)> confirmar;
    std::function<void()> atras;
  };
  explicit PeriodEditor(Context& ctx);

  // Replaces an editor already open.
  void abrir(rt::Obj parent, const Periodo& periodo, const std::string& unidad, Acciones acciones);
  void cerrar();
  bool abierto() const { return bool(grupo_); }
  const Periodo& periodo() const { return periodo_; }

  static constexpr float kTop = 528;  // header line
  static constexpr float kUpY = 600, kFieldsY = 655, kDownY = 770;
  static constexpr float kButtonsX = 30, kFieldW = 165;
  static constexpr float kProfileTop = 842, kArrowsY = 884;
  static constexpr float kActionsY = 1012;

 private:
  void dibujarCampos();
  void dibujarPerfil();
  bool alBoton(const rt::TouchEvent& e, const std::function<void()>& cambio);

  Context& ctx_;
  Periodo periodo_;
  std::string unidad_;
  Acciones acciones_;
  rt::Obj grupo_, campos_, perfil_;
};

}  // namespace zelvo
