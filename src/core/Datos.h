#pragma once
// `datos`: every field the screens and service calls share. A field is absent or
// set where the app tells the two apart; texts from service replies stay texts,
// and the fields the app computes with are numbers. Lists that the app counts
// "from 1" are plain vectors here (position k is element k - 1).
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zelvo {

using Text = std::optional<std::string>;

struct Datos {
  // Account and homes.
  Text user;
  Text pass;  // never logged, never shown in clear
  Text vivienda;
  std::vector<std::string> usuarios;
  std::optional<std::vector<std::string>> viviendas;  // absent until first filled
  Text seleccion_vivienda = "anadir";

  // Selected device, basic status (status record fields 1 to 12).
  Text idzelvo;
  Text zona;
  Text temperatura;
  std::optional<double> tempsel;
  Text encendido;
  Text presencia;
  Text tendencia;
  Text fecha;
  Text modo;
  std::optional<double> fecha_ult_datos = 0.0;
  Text consumo = "0";
  Text tipo_de_dispostivo = "0";

  // Selected thermostat's settings (fields 13 to 23), as received or as edited.
  Text histe, tempmin, diferencial, atenuar;
  Text color1, color2, color3, color4, fondo, calref, botonbloqueo;

  // Changes waiting for the device.
  Text nuevo_modo;
  double nuevo_tempsel = 0;  // 0: none waiting
  int cargando = 0;
  int cargando_modo = 0;

  // Discovery, polling and messages.
  int tipos_de_dispositivo_diferente = 0;
  int num_zelvos_actual = 0;
  int fallo_user = 0;
  std::string prezona;
  int mensaje_encontrado = 0;

  // Notices and navigation.
  Text respuesta;
  std::string aviso_mostrado = "NO";
  int pos_ventana = 0;
  std::string tipo_ajuste;

  // Working fields of provisioning, the meter, programming and settings.
  Text wificasa;
  Text newpasscasa;  // never logged, never shown in clear
  Text ip;
  double consumo_acumulado = 0;
  std::string accumulatedConsumptionText;        // its number as the reply wrote it, for showing as received
  std::map<int, double> consumo_acumulado_zona;  // by meter row, from 0
  int programacion_recibida_desde_db = 0;
  Text activar_notificacion;
  Text boton_act;
};

// The app-wide globals beside `datos`.
struct Globals {
  Text ventana;
  int64_t pretime = 0;
  int nivel_min_impresion_consola = 0;
  int zonas = 0;
  double altura_centro = 0;
  std::vector<std::string> result;
  std::vector<std::string> idzelvo_notificacion;
  std::vector<std::string> tipo_dispositivo;
  std::vector<std::string> redes_wifi;
  std::vector<Text> prog_dia = std::vector<Text>(7);  // Monday first
  std::map<int, std::string> perfil_temperatura;      // by profile id
  std::vector<std::string> nombre_perfil_temperatura = {"Eco",      "Confort",  "Noche",    "Dia",      "Perfil 5",
                                                        "Perfil 6", "Perfil 7", "Perfil 8", "Perfil 9", "Perfil 10"};
  std::vector<std::string> datos_temp;
  int64_t frecuencia_actualizacion_datos = 6500;
  // Device-screen state that the status parse writes.
  int cambiando_modo = 0;
  int cambiando_temp = 0;
};

// Writes `value` at position k (from 1) of `list`, growing it as needed.
void setAt(std::vector<std::string>& list, size_t k, const std::string& value);

}  // namespace zelvo
