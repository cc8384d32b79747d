#pragma once
// The publish-state records that carry every order to a device, and the
// operations that build and send them.
#include <cstdint>
#include <string>

namespace zelvo {

class App;

class Commands {
 public:
  explicit Commands(App& app);
  void enviamos_heat_beat();
  void enviamos_modo_mqtt(const std::string& mode);
  void enviamos_tempsel_mqtt(double target);
  void enviarmodoatenuacion();
  void enviarmodobloqueo();
  void activa_dispositivo(const std::string& zone);
  void enviamosdatoshistemqtt();
  void enviamos_calibracion(const std::string& word);
  // The record ",NO,,,,,," sent after a programme change.
  void enviarSeguimientoProgramacion();

 private:
  App& app_;
};

}  // namespace zelvo
