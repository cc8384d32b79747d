/*
 * Reads the selected device's weekly programme and temperature profiles into `core_.g`, and sends
 * changes to them as requests filled from the shared `core_.datos`. The reads stop early when an
 * identifier is missing, while the writes send an empty string in its place and let the reply
 * decide. A period change is built on the day held in `core_.g.prog_dia`, so a good fetch has to
 * come before it. The other writes need no fetched table, because the service works on its own
 * stored programme.
 */
#include "service/Programmes.h"

#include "core/Core.h"
#include "core/DeviceTable.h"
#include "core/Format.h"
#include "core/Notices.h"
#include "service/Cloud.h"
#include "service/Commands.h"
#include "service/ProgrammeDay.h"
#include "service/ProgrammeReply.h"

namespace zelvo {

namespace {

// One test shared by the four writes, so that they agree on what counts as success: a reply whose
// mark is Data.
bool ok(const rt::HttpResult& res) { return replyMark(replyText(res)) == ReplyMark::Data; }

}  // namespace

Programmes::Programmes(Core& core, Notices& notices, Commands& commands)
    : core_(core),
      notices_(notices),
      commands_(commands),
      day_(core, notices),
      profile_(core, notices),
      copy_(core, notices),
      clear_(core, notices) {}

// A type with a fixed `programmeMode` wins over `calref`, so a `calref` left in the shared state
// by a thermostat does not reach that type's calls. An unknown or absent type falls through to
// `calref`, which may itself be absent.
Text Programmes::programmeCode(const Datos& d) {
  if (const DeviceType* t = deviceTypeOf(d.tipo_de_dispostivo); t && t->programmeMode)
    return std::string(*t->programmeMode);
  return d.calref;
}

void Programmes::obtener_programacion_y_rangos_temp(std::optional<int> ndia, std::function<void()> onProgramme) {
  const Datos& d = core_.datos;
  const Text modo = programmeCode(d);
  // The requests below dereference these values without another test, so this check has to stay
  // ahead of them. The range of `ndia` is the caller's to keep.
  if (!d.user || !d.pass || !d.idzelvo || !ndia || !modo) return;

  Request programmeRequest = serviceRequest(core_, "/zelvo/obtenerdatosprogramacion_hash.php/", "?&");
  programmeRequest.add("user", *d.user)
      .addSecret("newpass", *d.pass)
      .add("idzelvo", *d.idzelvo)
      .add("dia", std::to_string(*ndia))
      .add("modo", *modo);
  Request profilesRequest = serviceRequest(core_, "/zelvo/obtenerrangosdetemperatura_hash.php/", "?&");
  profilesRequest.add("user", *d.user).addSecret("newpass", *d.pass).add("idzelvo", *d.idzelvo);

  // Replaced before the send, even while a read is open: the handler looks the member up when its
  // reply lands and so runs the newest callback. A call without a callback therefore also drops an
  // earlier one.
  onProgramme_ = std::move(onProgramme);
  programmeRead_.send(core_, programmeRequest, [this](const rt::HttpResult& res) {
    const std::optional<WeekProgramme> week = parseProgramme(replyText(res));
    // An unreadable reply leaves the earlier table and its flag as they were, and the callback
    // does not run.
    if (!week) return;
    // Flag and table are set before the callback, which can then draw from the new programme.
    core_.datos.programacion_recibida_desde_db = 1;
    core_.g.prog_dia.assign(week->begin(), week->end());
    if (onProgramme_) onProgramme_();
  });
  // Independent of the programme read: the profiles may land before or after `onProgramme_` has
  // run, and their arrival calls nobody.
  profilesRead_.send(core_, profilesRequest, [this](const rt::HttpResult& res) {
    if (auto values = parseProfiles(replyText(res))) core_.g.perfil_temperatura = std::move(*values);
  });
}

void Programmes::enviar_datos_programacion15_server(int startHour, int endHour, int startMinute, int endMinute,
                                                    int profile, int dia) {
  const Datos& d = core_.datos;
  const int s = slotIndex(startHour, startMinute);
  const int e = slotIndex(endHour, endMinute);
  // A `dia` outside 1 to 7 becomes an absent day instead of an index outside the week. Day 1 reads
  // entry 0 and day 7 reads entry 6.
  const Text current = dia >= 1 && dia <= 7 ? core_.g.prog_dia[size_t(dia - 1)] : Text();
  // The other 95 quarter hours come from the day as received; a day not received
  // has none to give, and the editor does not offer it.
  const std::optional<std::string> day = dayWithPeriod(current, s, e, profile);
  // This way out raises no notice; the log line is its trace.
  if (!day) {
    core_.log.info_con("dia " + std::to_string(dia) + " no recibido: nada enviado", 3);
    return;
  }
  // The whole day is sent, not just the changed period. The day number goes out one lower, so
  // `dia` 3 is sent as "2", whereas the fetch sends its day unshifted.
  Request r = serviceRequest(core_, "/zelvo/anadir_dia_programacion15_a_db_hash.php/", "?&");
  r.add("user", d.user.value_or(""))
      .addSecret("newpass", d.pass.value_or(""))
      .add("idzelvo", d.idzelvo.value_or(""))
      .add("dia", std::to_string(dia - 1))
      .add("programacion_dia", *day)
      .add("modo", programmeCode(d).value_or(""));
  day_.send(r, [this](const rt::HttpResult& res) {
    if (ok(res)) {
      notices_.aviso(infoNotice("Datos enviados",
                                {" El cambio de la programacion ", "se ha realizado correctamente ", " ", " ", " "}));
      // Sent from the good reply and not next to the request, so the device hears of the change
      // after the service has accepted it.
      commands_.sendProgrammeFollowUp();
    } else {
      notices_.aviso(infoNotice(
          "Datos No enviados",
          {" El cambio de la programacion ", " No se ha realizado correctamente ", "intentelo de nuevo ", " ", " "}));
    }
  });
}

// `idperfil` goes out as given, without the shift that day numbers get. The new value is not
// written to `perfil_temperatura` here.
void Programmes::cambiar_perfil_temperatura_programacion15(int idperfil, double value) {
  const Datos& d = core_.datos;
  Request r = serviceRequest(core_, "/zelvo/cambiar_perfil_temperatura_programacion15_hash.php/", "?&");
  r.add("user", d.user.value_or(""))
      .addSecret("newpass", d.pass.value_or(""))
      .add("idzelvo", d.idzelvo.value_or(""))
      .add("idperfil", std::to_string(idperfil))
      .add("temp", numberText(value));
  profile_.send(r, [this](const rt::HttpResult& res) {
    if (ok(res)) {
      notices_.aviso(infoNotice("Datos enviados", {" El cambio de la temperatura  ", "del perfil se ha realizado  ",
                                                   "correctamente ", " ", " "}));
      commands_.sendProgrammeFollowUp();
    } else {
      notices_.aviso(
          infoNotice("Datos No enviados", {" El cambio de la temperatura   ", " del perfil NO se ha realizado  ",
                                           "correctamente. ", "Intentelo de Nuevo ", " "}));
    }
  });
}

// Both days are counted from 1 and sent one lower: copying day 1 onto day 3 sends `dia1` as "0"
// and `dia2` as "2". The caller must keep them within 1 to 7. Unlike a period change, a good reply
// sends nothing on to the device.
void Programmes::copiarprogramaciondias(int fromDay, int toDay) {
  const Datos& d = core_.datos;
  Request r = serviceRequest(core_, "/zelvo/copiarprogramaciondias15min.php/", "?&");
  r.add("user", d.user.value_or(""))
      .addSecret("newpass", d.pass.value_or(""))
      .add("idzelvo", d.idzelvo.value_or(""))
      .add("dia1", std::to_string(fromDay - 1))
      .add("dia2", std::to_string(toDay - 1))
      .add("modo", programmeCode(d).value_or(""));
  copy_.send(r, [this](const rt::HttpResult& res) {
    if (ok(res)) {
      notices_.aviso(infoNotice("Programacion Duplicada ",
                                {" Se ha duplicado la programacion ", " correctamente ", " ", " ", " "}));
    } else {
      notices_.aviso(infoNotice("Datos No enviados", {" No se ha duplicado la ", "  programacion correctamente ",
                                                      "intentelo de nuevo ", " ", " "}));
    }
  });
}

// Carries neither a day nor a mode, so the request names just the account and the device. As with
// a copy, no record follows to the device.
void Programmes::limpiarprogramacioncompleta() {
  const Datos& d = core_.datos;
  Request r = serviceRequest(core_, "/zelvo/limpiarprogramacion15min.php/", "?&");
  r.add("user", d.user.value_or("")).addSecret("newpass", d.pass.value_or("")).add("idzelvo", d.idzelvo.value_or(""));
  clear_.send(r, [this](const rt::HttpResult& res) {
    if (ok(res)) {
      notices_.aviso(infoNotice("Borrar Programacion",
                                {" Toda la programacion Semanal ", "se ha eliminado completamente", "", "", " "}));
    } else {
      notices_.aviso(infoNotice("Fallo en el Borrado", {" No ha sido posible la  ", " eliminacion de la programacion ",
                                                        "intentelo de nuevo ", " ", " "}));
    }
  });
}

}  // namespace zelvo
