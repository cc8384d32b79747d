#include "screens/provisioning/LinkDeviceTexts.h"

#include "service/Cloud.h"

namespace zelvo::linking {

NoticeDesc dataIncomplete() {
  return infoNotice("Datos Incompletos", {"Para realizar la conexion", "necesitamos todos los datos.",
                                          " Por favor rellene todos los ", " campos. ", " "});
}

// The device keeps at most 25 bytes of the password: a longer one would be sent
// cut and could never join the network, so it is not sent at all.
NoticeDesc passwordTooLong() {
  return infoNotice("Contraseña Demasiado Larga",
                    {"El dispositivo admite contraseñas", "de hasta 25 bytes (las letras",
                     "con acento y la ñ ocupan 2).", "Acorte la contraseña de su red", "wifi y vuelva a intentarlo."});
}

// The same for the home network's name: the device could not join a network
// whose name it holds cut.
NoticeDesc networkTooLong() {
  return infoNotice("Nombre de Red Demasiado Largo",
                    {"El dispositivo admite nombres de", "red wifi de hasta 25 bytes (las",
                     "letras con acento y la ñ ocupan 2).", "Elija otra red o acorte el", "nombre de su red wifi."});
}

NoticeDesc invalidIp() {
  return infoNotice("IP No valida", {"Debe escribir una IP valida", "Puedes ver la IP del Zelvo",
                                     "pulsando el boton + ", "durante 3 segundos", ""});
}

NoticeDesc dataNotReceived() {
  return infoNotice("Datos no recibidos ",
                    {"", " Revise su conexion a Internet ", " o a la Red Que genera Zelvo ", "", ""});
}

NoticeDesc firstUseLink() {
  return infoNotice("Enlace Correcto", {"Hemos iniciado y enlazado", " Zelvo para su ", "primer uso ", "", ""});
}

NoticeDesc newLink() {
  return infoNotice("Enlace Correcto", {"Hemos añadido un nuevo", " Zelvo al sistema", " ", "", ""});
}

NoticeDesc deviceRegistered() {
  return infoNotice("Dispositivo Registrado",
                    {" Se ha iniciado correctamente el ZELVO", "Esperando conexion a Internet para registrarlo",
                     " en el servidor ", " ", " "});
}

}  // namespace zelvo::linking
