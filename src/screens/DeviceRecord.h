#pragma once
// A device row chosen in a device list becomes the selected device: its status
// record's fields copied into `datos` the way a status reply takes a record
// (field 4 and field 10 as numbers).
#include <cstddef>
#include <string>
#include <vector>

#include "shell/Datos.h"

namespace zelvo {

// Copies fields 1 to `count` of `fields` (9, 12 or 23) into `datos`; the others
// keep their values. A record shorter than `count` copies what it has.
void copiarRegistro(Datos& d, const std::vector<std::string>& fields, size_t count);

}  // namespace zelvo
