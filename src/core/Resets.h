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
void clearSelectedDevice(Datos& datos);
// The home network a device is being linked to: name, password, address.
void clearHomeNetwork(Datos& datos);
// The current home's account.
void clearAccount(Datos& datos);
void inicializar_variables_cambio_de_tipo(Datos& datos, Globals& g, Log& log);
// What a change of home, or losing the current home, must not leave behind: the
// account (`clearAccount`) and the home's own state (`forgetHomeState`: the
// selected device, the home network and `diferencial`).
void leaveHome(Datos& datos);
void forgetHomeState(Datos& datos);
// Every home deleted: the account, the selected device, the home network, the
// wanted mode and a message found.
void forgetAllHomes(Datos& datos);
// A swipe to another device type: the selected device, its reading and settings,
// and the time of its last data.
void leaveDeviceType(Datos& datos);
// The start's programme profiles: none known, the default names.
void resetProfiles(Globals& g);
// The start's reset: the shared lists emptied, `datos` made anew, then the full reset.
void resetForStart(Datos& datos, Globals& g, Log& log, const rt::Preferences& prefs);

}  // namespace zelvo
