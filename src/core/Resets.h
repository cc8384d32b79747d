#pragma once
// The two resets of the shared state: the full one at start, and the one before a
// device screen is built, which leaves the account, the pending changes, the
// notice fields, `histe`, `tempmin`, `atenuar` and `pos_ventana` as they are.
#include "core/Datos.h"
#include "core/Log.h"
#include "runtime/Platform.h"

namespace zelvo {

void inicializar_variables(Datos& datos, Globals& g, Log& log, const rt::Preferences& prefs);
void inicializar_variables_cambio_de_tipo(Datos& datos, Globals& g, Log& log);

}  // namespace zelvo
