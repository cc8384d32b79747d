#pragma once
// The resets of the shared state: the full one at start, the one before a
// device screen is built, which leaves the account, the pending changes, the
// notice fields, `histe`, `tempmin`, `atenuar` and `pos_ventana` as they are, and
// the groups of fields that several operations clear.
#include "core/Datos.h"
#include "core/Log.h"
#include "runtime/Platform.h"

namespace zelvo {

void inicializar_variables(Datos& datos, Globals& g, Log& log, const rt::Preferences& prefs);
// The groups of fields that several operations clear, each named once.
// The selected device's basic status: id, zone, mode, readings, date, target.
void borrarDispositivoSeleccionado(Datos& datos);
// The home network a device is being linked to: name, password, address.
void borrarRedCasa(Datos& datos);
// The current home's account.
void borrarCuenta(Datos& datos);
void inicializar_variables_cambio_de_tipo(Datos& datos, Globals& g, Log& log);

}  // namespace zelvo
