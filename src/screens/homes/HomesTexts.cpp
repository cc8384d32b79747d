/*
 * Builds the label of a home row and the notices of the homes screen as plain values; nothing here
 * draws or keeps state. The notice functions hand their title and lines to one local helper, which
 * supplies the kind unless a notice names another. Each call returns a fresh description that the
 * caller owns.
 */
#include "screens/homes/HomesTexts.h"

namespace zelvo::homes {

std::string rowText(const std::string& vivienda, const std::string& user) { return vivienda + "   " + user; }

namespace {

// Takes its strings by value and moves them into the result, so literals are built once and not
// copied again. The array has exactly five lines: short notices fill the rest with "", and a sixth
// line would not compile. The blanks at the ends of the lines are part of the text.
NoticeDesc aviso(std::string title, std::array<std::string, 5> lines, std::string kind = "a") {
  return NoticeDesc{.title = std::move(title), .lines = std::move(lines), .kind = std::move(kind)};
}

}  // namespace

NoticeDesc invalidPassword() {
  return aviso("Contraseña No Valida", {"La contraseña introducida es ", "incorrecta. O el Usuario ya esta",
                                        " registrado. Intentelo de ", "nuevo. ", ""});
}

NoticeDesc homeSaved() {
  return aviso("Datos Vivienda Guardada",
               {" Se ha guardado los datos de ", " la nueva vivienda ", " introducida ", "", ""});
}

NoticeDesc homeNotSaved() {
  return aviso("Vivienda No Guardada", {" No se han podido guardar los ", " datos de la vivienda en ",
                                        " el telefono. Compruebe el ", " espacio libre e intentelo ", " de nuevo. "});
}

NoticeDesc homeAlreadySaved() {
  return aviso("Vivienda ya Guardada", {" Esta cuenta ya esta guardada ", " en el telefono: no se ha ",
                                        " cambiado nada. Eligala en ", " Seleccion de Viviendas ", ""});
}

// This and askDeleteHomes() pass "c" instead of the default "a"; both word a question rather than
// a statement.
NoticeDesc askDeleteHome() {
  return aviso("Borrar Vivienda", {" ¿Quiere Borrar los ", " datos de la vivienda ?", "", "", ""}, "c");
}

NoticeDesc dataDeleted() {
  return aviso("Datos Eliminados", {" Se han eliminado los datos de ", " la vivienda seleccionada", "", "", ""});
}

NoticeDesc askDeleteHomes() {
  return aviso("Borrar Viviendas", {" ¿Quiere Borrar Todos  ", " los datos de todas las ", " viviendas? ", "", ""},
               "c");
}

NoticeDesc homesDeleted() {
  return aviso("Viviendas eliminadas", {" Todas las viviendas se ", "han eliminado", "", "", ""});
}

NoticeDesc noHome() {
  return aviso("No hay Vivienda Asociada", {" No encontramos ningun ", "dispositivo o Zelvo asociado ", "", "", ""});
}

NoticeDesc passwordMissing() {
  return aviso("Falta la Contraseña",
               {" La vivienda actual no tiene ", " contraseña guardada. ", " Escribala y pulse Enviar ", "", ""});
}

NoticeDesc passwordEmpty() {
  return aviso("Contraseña Vacia", {" Escriba la contraseña de ", " la vivienda antes de ", " pulsar Enviar ", "", ""});
}

NoticeDesc passwordSaved() {
  return aviso("Contraseña Guardada", {" Se ha guardado la contraseña ", " de la vivienda actual ", "", "", ""});
}

}  // namespace zelvo::homes
