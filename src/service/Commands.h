#pragma once
// The orders to a device: each builds its publish-state record (PublishRecords)
// and sends it to the selected device's topic "<idzelvo>/estado" through the
// publish-state endpoint, then handles the reply or shows its notice.
#include <cstdint>
#include <string>

#include "runtime/Http.h"

namespace zelvo {

struct Core;
class Notices;

class Commands {
 public:
  Commands(Core& core, Notices& notices);
  // Only while a device is selected.
  void enviamos_heat_beat();
  // "MANUAL", "ZELVO" or "OFF"; any other mode sends nothing.
  void enviamos_modo_mqtt(const std::string& mode);
  void enviamos_tempsel_mqtt(double target);
  void enviarmodoatenuacion();
  void enviarmodobloqueo();
  void activa_dispositivo(const std::string& zone);
  void enviamosdatoshistemqtt();
  void enviamos_calibracion(const std::string& word);
  // The record ",NO,,,,,," sent after a programme change.
  void sendProgrammeFollowUp();

 private:
  void publish(const std::string& record, rt::HttpCompletion done);
  // For the records whose reply is read and nothing is done with it.
  void publish(const std::string& record);

  Core& core_;
  Notices& notices_;
};

}  // namespace zelvo
