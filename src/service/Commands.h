#pragma once
// The orders to a device: each builds its publish-state record (PublishRecords)
// and sends it to the selected device's topic "<idzelvo>/estado" through the
// publish-state endpoint, then handles the reply or shows its notice. The two
// whose reply the user is told of, the settings and the activation, are writes
// (WriteCall): one of each open at a time, told as waiting while it is.
#include <cstdint>
#include <string>

#include "runtime/Http.h"
#include "service/WriteCall.h"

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
  Request publishRequest(const std::string& record) const;
  // For the records whose reply is read and nothing is done with it.
  void publish(const std::string& record);

  Core& core_;
  Notices& notices_;
  WriteCall settings_;
  WriteCall activation_;
};

}  // namespace zelvo
