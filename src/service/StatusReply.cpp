#include "service/StatusReply.h"

#include "shell/Format.h"

namespace zelvo {

size_t recordLength(DeviceKind kind) { return kind == DeviceKind::Thermostat ? 23 : 12; }

std::string thermostatFields(const std::string& reply) {
  if (reply.size() < 2) return "";
  return reply.substr(1, reply.size() - 2);
}

static double alturaCentro(DeviceKind kind, int zonas) {
  switch (kind) {
    case DeviceKind::Thermostat: return 310.0 - 35.0 * zonas;
    case DeviceKind::Blinds: return 310.0 - 45.0 * zonas;
    case DeviceKind::Meter: return 310.0 - 35.0 * zonas - 50.0;
  }
  return 310.0;
}

static void clearRecordFields(Datos& d, bool thermostat) {
  d.idzelvo.reset();
  d.zona.reset();
  d.temperatura.reset();
  d.tempsel.reset();
  d.encendido.reset();
  d.presencia.reset();
  d.tendencia.reset();
  d.fecha.reset();
  d.modo.reset();
  d.fecha_ult_datos.reset();
  d.consumo.reset();
  d.tipo_de_dispostivo.reset();
  if (!thermostat) return;
  for (Text* f : {&d.histe, &d.tempmin, &d.diferencial, &d.atenuar, &d.color1, &d.color2, &d.color3, &d.color4,
                  &d.fondo, &d.calref, &d.botonbloqueo})
    f->reset();
}

// `f` points at the record's first field; the record is complete.
static void takeRecord(const std::string* f, bool thermostat, Datos& d) {
  clearRecordFields(d, thermostat);
  d.idzelvo = f[0];
  d.zona = f[1];
  d.temperatura = f[2];
  d.tempsel = parseNumber(f[3]);
  d.encendido = f[4];
  d.presencia = f[5];
  d.tendencia = f[6];
  d.fecha = f[7];
  d.modo = f[8];
  d.fecha_ult_datos = parseNumber(f[9]);
  d.consumo = f[10];
  d.tipo_de_dispostivo = f[11];
  if (!thermostat) return;
  d.histe = f[12];
  d.tempmin = f[13];
  d.diferencial = f[14];
  d.atenuar = f[15];
  d.color1 = f[16];
  d.color2 = f[17];
  d.color3 = f[18];
  d.color4 = f[19];
  d.fondo = f[20];
  d.calref = f[21];
  d.botonbloqueo = f[22];
}

// Pending changes against the record just taken.
static void confirmPending(Datos& d, Globals& g, StatusOutcome& out) {
  if (!d.nuevo_modo) d.nuevo_modo = d.modo;
  g.cambiando_modo = d.nuevo_modo == d.modo ? 0 : 1;
  if (d.tempsel && d.nuevo_tempsel == *d.tempsel && g.cambiando_modo == 0) {
    g.cambiando_temp = 0;
    d.cargando = 0;
    d.nuevo_tempsel = 0;
    out.targetConfirmed = true;
  }
  if (d.nuevo_modo == d.modo) {
    out.modeChangeEnded = d.cargando_modo != 0;
    d.cargando_modo = 0;
    out.modeConfirmed = true;
  }
}

StatusOutcome applyStatusFields(const std::string& fields, DeviceKind kind, Datos& d, Globals& g) {
  StatusOutcome out;
  const size_t len = recordLength(kind);
  const bool thermostat = kind == DeviceKind::Thermostat;

  g.result = splitFields(fields);
  out.records = g.result.size() / len;
  const int n = static_cast<int>(out.records);

  if (n != d.num_zelvos_actual) {
    d.num_zelvos_actual = n;
    for (size_t k = 0; k < out.records; ++k) setAt(g.idzelvo_notificacion, k + 1, g.result[k * len]);
  }

  // Set before the record is taken, so that a redraw it asks for lays out the
  // reply's own count.
  g.zonas = n;
  g.altura_centro = alturaCentro(kind, n);

  for (size_t k = 0; k < out.records; ++k) {
    const std::string* record = &g.result[k * len];
    // A record without an id names no device (a reply of bare commas, say).
    if (record[0].empty()) continue;
    if (d.idzelvo && *d.idzelvo != record[0]) continue;
    takeRecord(record, thermostat, d);
    out.taken = true;
    confirmPending(d, g, out);
  }
  return out;
}

}  // namespace zelvo
