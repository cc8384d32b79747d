#include "service/Commands.h"
#include "app/App.h"

namespace zelvo {

Commands::Commands(App& app) : app_(app) {}

void Commands::enviamos_heat_beat() {
}

void Commands::enviamos_modo_mqtt(const std::string& mode) {
  (void)mode;
}

void Commands::enviamos_tempsel_mqtt(double target) {
  (void)target;
}

void Commands::enviarmodoatenuacion() {
}

void Commands::enviarmodobloqueo() {
}

void Commands::activa_dispositivo(const std::string& zone) {
  (void)zone;
}

void Commands::enviamosdatoshistemqtt() {
}

void Commands::enviamos_calibracion(const std::string& word) {
  (void)word;
}

void Commands::enviarSeguimientoProgramacion() {
}

}  // namespace zelvo
