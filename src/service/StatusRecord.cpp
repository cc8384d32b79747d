/*
 * Copies the fields of one device record into `datos` by position. A pointer table locates the
 * text fields, while the two numeric positions branch off before it is consulted. The row choosers
 * build on the same clear and set steps: the thermostat's clears everything first, the other two
 * overwrite fields 1 to 9 and leave the rest.
 */
#include "service/StatusRecord.h"

#include <algorithm>
#include <iterator>

#include "core/DeviceTable.h"
#include "core/Format.h"
#include "service/Consumption.h"

namespace zelvo {

namespace {

// The text fields by position from 1; positions 4 and 10 are the numbers.
constexpr size_t kFields = kStatusRecordFields;
constexpr size_t kTarget = 4, kConnectedUntil = 10;
Text* textField(Datos& d, size_t position) {
  Text* texts[] = {&d.idzelvo,   &d.zona,    &d.temperatura, nullptr,    &d.encendido,   &d.presencia,
                   &d.tendencia, &d.fecha,   &d.modo,        nullptr,    &d.consumo,     &d.tipo_de_dispostivo,
                   &d.histe,     &d.tempmin, &d.diferencial, &d.atenuar, &d.color1,      &d.color2,
                   &d.color3,    &d.color4,  &d.fondo,       &d.calref,  &d.botonbloqueo};
  // A dropped entry would shift every later field by one position, so the table's size is tied to
  // the record length.
  static_assert(sizeof texts / sizeof texts[0] == kFields, "a Datos field for each field of the record");
  // Null for position 0, past the table, and for 4 and 10. Callers dereference the result
  // unchecked, so they must divert both numbers first.
  return position >= 1 && position <= std::size(texts) ? texts[position - 1] : nullptr;
}
}  // namespace

void clearRecordFields(Datos& d, size_t count) {
  for (size_t p = 1; p <= std::min(count, kFields); ++p) {
    if (p == kTarget)
      d.tempsel.reset();
    else if (p == kConnectedUntil)
      d.fecha_ult_datos.reset();
    else
      textField(d, p)->reset();
  }
}

void setRecordFields(Datos& d, const std::string* fields, size_t available, size_t count) {
  // A row of 9 fields with `count` 23 gives 9: field 10 onwards is not touched.
  const size_t n = std::min({count, available, kFields});
  for (size_t p = 1; p <= n; ++p) {
    const std::string& f = fields[p - 1];
    if (p == kTarget)
      d.tempsel = parseNumber(f);
    else if (p == kConnectedUntil)
      d.fecha_ult_datos = parseNumber(f);
    else
      *textField(d, p) = f;
  }
}

void setRecordFields(Datos& d, const std::vector<std::string>& fields, size_t count) {
  setRecordFields(d, fields.data(), fields.size(), count);
}

// Fields 1 to 9 of a row: from the id to the mode.
constexpr size_t kRowFields = 9;
constexpr size_t kRowMode = 8, kRowTarget = 3;  // from 0

void chooseThermostatRow(Datos& d, const std::vector<std::string>& fields) {
  // Without this, a row shorter than the record would leave the previous device's values in the
  // later fields.
  clearRecordFields(d, kFields);
  setRecordFields(d, fields, kFields);
  d.nuevo_modo = fields[kRowMode];
}

void chooseBlindsRow(Datos& d, const std::vector<std::string>& fields) {
  setRecordFields(d, fields, kRowFields);
  d.nuevo_modo.reset();
}

void chooseMeterRow(Datos& d, const std::vector<std::string>& fields) {
  askMonthAgain(d);
  setRecordFields(d, fields, kRowFields);
  // A target that does not parse leaves `tempsel` absent but makes the wanted target 0.
  d.nuevo_tempsel = parseNumber(fields[kRowTarget]).value_or(0);
  d.nuevo_modo = fields[kRowMode];
}

}  // namespace zelvo
