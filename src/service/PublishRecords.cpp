#include "service/PublishRecords.h"

#include <cmath>

#include "core/DeviceTable.h"
#include "core/Format.h"
#include "core/Modes.h"
#include "service/PublishRecord.h"

namespace zelvo {

std::optional<std::string> modeCode(const std::string& modo) {
  if (modo == "MANUAL") return "SI";
  if (modo == modo::automatic) return "NO";
  if (modo == "OFF") return "OF";
  return std::nullopt;
}

std::string heatBeatRecord() { return PublishRecord(3).text(); }

std::optional<std::string> modeRecord(const std::string& mode, const Text& temperatura, const Text& tempmin) {
  std::optional<std::string> code = modeCode(mode);
  if (!code) return std::nullopt;
  PublishRecord r(3);
  r.set(2, *code);
  if (mode == "MANUAL") {
    // The device takes the room reading's whole degrees; without a reading the
    // target field stays empty and the device keeps its own.
    if (std::optional<double> t = parseNumber(temperatura)) r.set(3, numberText(std::trunc(*t)));
  } else if (mode == "OFF") {
    r.set(3, tempmin.value_or(""));
  }
  return r.text();
}

std::string targetRecord(double target) {
  return PublishRecord(3).set(2, "SI").set(3, numberText(roundHalfUp(target, 2))).text();
}

std::string nightModeRecord(const Text& atenuar) { return PublishRecord(8).set(6, atenuar.value_or("")).text(); }

std::string activationRecord(const std::string& zone) { return PublishRecord(8).set(1, "A").set(2, zone).text(); }

std::string lockRecord(const Text& botonbloqueo) { return PublishRecord(15).set(15, botonbloqueo.value_or("")).text(); }

std::string settingsRecord(const Datos& d) {
  PublishRecord r(16);
  r.set(2, modeCode(d.modo.value_or("")).value_or(""));
  // The other fields are a thermostat's: a type without them (a blinds controller)
  // gets them empty and keeps what it has, never a thermostat's values left in the
  // shared state.
  if (const DeviceType* t = deviceTypeOf(d.tipo_de_dispostivo); t && !t->thermostatSettings) return r.text();
  r.set(4, d.histe.value_or(""));
  r.set(5, d.tempmin.value_or(""));
  r.set(8, d.diferencial.value_or(""));
  r.set(9, d.color1.value_or(""));
  r.set(10, d.color2.value_or(""));
  r.set(11, d.color3.value_or(""));
  r.set(12, d.color4.value_or(""));
  r.set(13, d.fondo.value_or(""));
  r.set(14, d.calref.value_or(""));
  return r.text();
}

std::string calibrationRecord(const std::string& word) { return PublishRecord(1).set(1, word).text(); }

std::string programmeFollowUpRecord() { return PublishRecord(8).set(2, "NO").text(); }

}  // namespace zelvo
