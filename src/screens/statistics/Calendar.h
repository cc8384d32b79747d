#pragma once
// `calendario`: the month-view date picker of the statistics screen. `buildIn`
// (the system's `new`) builds the picker group `menu` inside a screen's root
// group, replacing any picker that is open; the caller places it and then calls
// `activaBotones`, `actualizaCabecera`, `crearMatrizDias` and `creaDiasDelMes`.
// The picker keeps a start and an end date of its own, highlighted in the grid,
// and reports every touched day as eight digits to `onDay`, which may close it.
// Navigation keeps to the years fcalendario can show (0001 to 9999).
#include <array>
#include <functional>
#include <string>

#include "runtime/Scene.h"
#include "runtime/WallClock.h"

namespace zelvo {

class Calendar {
 public:
  struct Day {
    rt::Obj imagen;  // the square; hidden when empty
    int numero = 0;  // day of the month shown, 0 for an empty cell
    rt::Obj texto;
  };

  explicit Calendar(rt::Scene& scene) : scene_(scene) {}

  rt::Obj buildIn(rt::Obj parent, const rt::LocalTime& now, std::function<void(const std::string&)> onDay);
  void activaBotones();
  void desactivaBotones();
  void actualizaCabecera();
  void crearMatrizDias();
  void creaDiasDelMes();
  void comprobacionFechas();
  std::array<int, 6> getFechas() const;
  std::array<std::string, 2> getFechasCadena() const;
  void visualizaOculta();
  // Removes the picker; harmless when none is open.
  void dismiss();

  bool isOpen() const { return menu.alive(); }
  // A touch on the day cell at `index` (0 to 41, reading order), as its handler sees it.
  bool touchDay(size_t index, const rt::TouchEvent& e);

  rt::Obj menu;
  int diaActual = 0, mesActual = 0, anoActual = 0;
  std::string fechaActual;
  int dia = 0, mes = 0, ano = 0;
  int diaInicial = 0, mesInicial = 0, anoInicial = 0;
  int diaFinal = 0, mesFinal = 0, anoFinal = 0;
  std::array<Day, 42> dias;
  int modo = 0;  // 0 a touched day sets the start ("Ini"), 1 the end ("Fin")

 private:
  void moveMonths(int monthSteps);  // the month on view by `monthSteps` months
  void toggleMode();
  void fitBackground();  // the card behind the rows in use

  rt::Scene& scene_;
  std::function<void(const std::string&)> onDay_;
  rt::Obj shadow_, fondo_, header_, monthText_, previousButton_, nextButton_, modeSwitch_, modeText_;
  bool buttonsActive_ = false;
};

}  // namespace zelvo
