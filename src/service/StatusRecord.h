#pragma once
// Where each field of a status record goes in `datos`: the one mapping used both
// when a status reply takes a record and when a device row is chosen on screen.
// Positions count from 1 as the records do; field 4 (the target) and field 10
// (the connection limit) are numbers, the others texts as received.
#include <cstddef>
#include <string>
#include <vector>

#include "core/Datos.h"

namespace zelvo {

// Fields 1 to `count` (12 or 23) made absent.
void clearRecordFields(Datos& d, size_t count);
// Fields 1 to `count` set from `fields`; a record shorter than `count` sets what
// it has, and the rest keep their values.
void setRecordFields(Datos& d, const std::vector<std::string>& fields, size_t count);
void setRecordFields(Datos& d, const std::string* fields, size_t available, size_t count);

// A device row chosen on a device screen (`fields` holds at least 9 fields).
// The thermostat's row is taken whole, as a status reply takes a record, and its
// mode is the wanted one.
void chooseThermostatRow(Datos& d, const std::vector<std::string>& fields);
// A blinds row: fields 1 to 9; the next status reply sets the wanted mode.
void chooseBlindsRow(Datos& d, const std::vector<std::string>& fields);
// A meter row: fields 1 to 9, its target and mode the wanted ones, and its month
// so far asked again.
void chooseMeterRow(Datos& d, const std::vector<std::string>& fields);

}  // namespace zelvo
