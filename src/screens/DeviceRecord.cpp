/*
 * Copies a record into datos by position, through a table that pairs each field index with a text
 * member.
 */
#include "screens/DeviceRecord.h"

#include <algorithm>

#include "shell/Format.h"

namespace zelvo {

void copiarRegistro(Datos& d, const std::vector<std::string>& fields, size_t count) {
  // Indices 3 and 9 hold no pointer: the loop parses them as numbers and must test for them before
  // it dereferences.
  Text* texts[] = {&d.idzelvo,  &d.zona,        &d.temperatura, nullptr,      &d.encendido, &d.presencia,
                   &d.tendencia, &d.fecha,      &d.modo,        nullptr,      &d.consumo,   &d.tipo_de_dispostivo,
                   &d.histe,    &d.tempmin,     &d.diferencial, &d.atenuar,   &d.color1,    &d.color2,
                   &d.color3,   &d.color4,      &d.fondo,       &d.calref,    &d.botonbloqueo};
  // The smallest limit wins: count 12 with 10 fields copies 10.
  const size_t n = std::min({count, fields.size(), std::size(texts)});
  for (size_t i = 0; i < n; ++i) {
    if (i == 3) d.tempsel = parseNumber(fields[i]);
    else if (i == 9) d.fecha_ult_datos = parseNumber(fields[i]);
    else *texts[i] = fields[i];
  }
}

}  // namespace zelvo
