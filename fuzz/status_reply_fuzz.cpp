// Status replies of the three device types against a `datos` that already holds a
// device: the parse never crashes, counts whole records only, and changes the
// selected device's fields only by taking a whole record with a non-empty id.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "service/StatusReply.h"

using namespace zelvo;

namespace {

// The 23 fields a thermostat record can fill, as one list that a single comparison covers. A new
// field of the selected device has to be added here, or a change to it goes unnoticed.
std::vector<Text> snapshot(const Datos& d) {
  // An unset number becomes an unset text, so it stays different from 0, which becomes "0.000000".
  auto n = [](const std::optional<double>& v) { return v ? Text(std::to_string(*v)) : Text(); };
  return {d.idzelvo,     d.zona,
          d.temperatura, n(d.tempsel),
          d.encendido,   d.presencia,
          d.tendencia,   d.fecha,
          d.modo,        n(d.fecha_ult_datos),
          d.consumo,     d.tipo_de_dispostivo,
          d.histe,       d.tempmin,
          d.diferencial, d.atenuar,
          d.color1,      d.color2,
          d.color3,      d.color4,
          d.fondo,       d.calref,
          d.botonbloqueo};
}

// Twelve fields, plus eleven more when the record length is 23, so the seed is exactly one whole
// record of the kind under test.
std::string seedRecord(size_t len) {
  std::string s = "Z1,Salon,20.4,21.5,1,0,S,202612231000,MANUAL,202612231010,35,ZELVO,";
  if (len == 23) s += "0.5,7,1,NO,1,2,3,4,2,C,SI,";
  return s;
}

}  // namespace

// The first byte sets the case: its low four bits modulo 3 give the kind, and bit 0x10 keeps the
// seeded device selected. For example 0x14 gives kind 1 (4 % 3) with a selection. The rest is the
// reply.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const DeviceKind kind = static_cast<DeviceKind>((data[0] & 0x0F) % 3);
  const bool selected = (data[0] & 0x10) != 0;
  const std::string reply(reinterpret_cast<const char*>(data + 1), size - 1);
  const size_t len = recordLength(kind);

  Datos d;
  Globals g;
  d.nuevo_tempsel = 21.5;
  applyStatusFields(seedRecord(len), kind, d, g);
  FUZZ_CHECK(d.idzelvo == "Z1");
  if (!selected) d.idzelvo.reset();
  // Taken after the selection may have been cleared, so it is the exact state the fuzzed reply
  // meets.
  const std::vector<Text> before = snapshot(d);

  std::string fields = reply;
  if (kind == DeviceKind::Thermostat) {
    fields = thermostatFields(reply);
    // Replies shorter than two characters must give no fields; a plain size - 2 would wrap round
    // to a huge number.
    FUZZ_CHECK(fields.size() == (reply.size() >= 2 ? reply.size() - 2 : 0));
  }
  StatusOutcome out = applyStatusFields(fields, kind, d, g);

  // Integer division leaves out a cut-off last record: 30 fields of a 12-field kind count as 2
  // records.
  FUZZ_CHECK(out.records == g.result.size() / len);
  FUZZ_CHECK(g.zonas == static_cast<int>(out.records));
  FUZZ_CHECK(d.num_zelvos_actual == g.zonas);
  FUZZ_CHECK(g.idzelvo_notificacion.size() >= out.records);
  for (const std::string& f : g.result) FUZZ_CHECK(f.find(',') == std::string::npos);
  if (!out.taken) {
    FUZZ_CHECK(snapshot(d) == before);
  } else {
    FUZZ_CHECK(d.idzelvo && !d.idzelvo->empty());
    // A reply may update the selected device but must not switch to another.
    if (selected) FUZZ_CHECK(d.idzelvo == "Z1");
    bool inReply = false;
    // A record's id is its first field, so record k has it at k * len: 23 for the second
    // thermostat.
    for (size_t k = 0; k < out.records; ++k) inReply = inReply || g.result[k * len] == *d.idzelvo;
    FUZZ_CHECK(inReply);
  }
  if (out.targetConfirmed) FUZZ_CHECK(d.nuevo_tempsel == 0 && d.cargando == 0 && g.cambiando_temp == 0);
  return 0;
}
