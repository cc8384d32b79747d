#include "service/StatusReply.h"

#include "core/DeviceState.h"
#include "core/Format.h"
#include "service/StatusRecord.h"

namespace zelvo {

std::string thermostatFields(const std::string& reply) {
  if (reply.size() < 2) return "";
  return reply.substr(1, reply.size() - 2);
}

static double centreHeight(DeviceKind kind, int zonas) {
  const DeviceType& t = deviceType(kind);
  return 310.0 - t.centreStep * zonas - t.centreLift;
}

// `f` points at the record's first field; the record is complete.
static void takeRecord(const std::string* f, size_t len, Datos& d) {
  clearRecordFields(d, len);
  setRecordFields(d, f, len, len);
}

// Pending changes against the record just taken.
static void confirmPending(Datos& d, Globals& g, StatusOutcome& out) {
  const PendingConfirmation c = confirmPendingChanges(d, g);
  if (c.target) out.targetConfirmed = true;
  if (c.mode) {
    out.modeChangeEnded = c.modeChangeEnded;
    out.modeConfirmed = true;
  }
}

StatusOutcome applyStatusFields(const std::string& fields, DeviceKind kind, Datos& d, Globals& g) {
  StatusOutcome out;
  const size_t len = recordLength(kind);

  g.result = splitFields(fields);
  out.records = g.result.size() / len;
  const int n = static_cast<int>(out.records);

  if (n != d.num_zelvos_actual) {
    d.num_zelvos_actual = n;
    // Exactly this reply's devices: a longer list from another type or home
    // would keep ids that are not this list's.
    g.idzelvo_notificacion.clear();
    for (size_t k = 0; k < out.records; ++k) setAt(g.idzelvo_notificacion, k + 1, g.result[k * len]);
  }

  // Set before the record is taken, so that a redraw it asks for lays out the
  // reply's own count.
  g.zonas = n;
  g.altura_centro = centreHeight(kind, n);

  for (size_t k = 0; k < out.records; ++k) {
    const std::string* record = &g.result[k * len];
    // A record without an id names no device (a reply of bare commas, say).
    if (record[0].empty()) continue;
    if (d.idzelvo && *d.idzelvo != record[0]) continue;
    takeRecord(record, len, d);
    out.taken = true;
    confirmPending(d, g, out);
  }
  return out;
}

}  // namespace zelvo
