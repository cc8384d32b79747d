#pragma once
// The thermostat screen (`funcionesprin`): the selected thermostat's name and
// connection, its mode buttons, room and target temperatures with the trend and
// heating state, the four step buttons, and the home's thermostats as a list. Its
// poll tick counts ticks without data and, at the 16th, stops polling and offers
// to link a device.
#include <cstdint>

#include "core/Ventana.h"
#include "screens/device/DeviceScreen.h"
#include "screens/device/ModeButtons.h"
#include "screens/device/PendingChange.h"
#include "shell/DeviceList.h"

namespace zelvo {

struct Context;
struct DeviceScreenState;

class ThermostatScreen : public DeviceScreen, private PendingView {
 public:
  ThermostatScreen(Context& ctx, DeviceScreenState& dev);
  void cargar_principal();
  void actualizavalorespantalla();
  void actualizarEstado() override { actualizavalorespantalla(); }

  static constexpr float kPanelHeight = 532;

 private:
  void alConstruir() override;
  void tick() override;
  void dibujarBase() override;
  void redibujarEstado() override;
  void dibujarLista() override;

  void redibujarObjetivo() override;
  void iluminarModo(const std::string& mode, float alpha) override;
  void apagarModos() override;
  std::string_view ventanaPropia() const override { return ventana::principal; }

  // Top of the central panel: `altura_centro`, held low enough for the name above.
  float panelTop() const;
  void dibujarControles();
  void dibujarTemperaturas();
  void dibujarFila(rt::Obj row, const Record& f, float height, bool open);
  void seleccionar(const Record& fields);
  void sinDispositivos();
  void pedirEstado() override;

  ModeButtons modos_;
  PendingChange pendiente_;
  DeviceList lista_;
  float panel_ = 275;  // panel top of the last base
  rt::Obj controles_, estado_, temperaturas_;
};

}  // namespace zelvo
