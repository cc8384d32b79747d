#include "screens/provisioning/LinkDeviceScreen.h"

#include <cmath>

#include "core/Debounce.h"
#include "core/Format.h"
#include "core/Navigation.h"
#include "core/Notices.h"
#include "core/Palette.h"
#include "core/Selections.h"
#include "core/Ventana.h"
#include "screens/provisioning/LinkDeviceTexts.h"
#include "service/AccessPoint.h"
#include "service/Registration.h"
#include "service/Status.h"
#include "shell/BottomBar.h"
#include "shell/Context.h"
#include "shell/Widgets.h"
#include "store/Store.h"

namespace zelvo {

namespace {

// A bold centred heading between a rule at `top` and one `height` below it.
void encabezadoConReglas(rt::Scene& scene, rt::Obj parent, const std::string& text, float size, float top,
                         float textGap, float height) {
  scene.rect(parent, 60, top, 600, 2).fill(palette::kPrimary);
  textoCentrado(scene, parent, rt::TextDesc{text, rt::kSystemBoldFont, size, 0, top + textGap, palette::kPrimaryDark},
                360);
  scene.rect(parent, 60, top + height, 600, 2).fill(palette::kPrimary);
}

constexpr int64_t kBloqueDelayMs = 100;
constexpr int64_t kBotonDelayMs = 100;
constexpr int64_t kRedDelayMs = 150;
constexpr const char* kZelvo = kRedDispositivo;

// Entry view.
constexpr float kSubtituloY = 162;
constexpr float kBloqueX = 36, kBloqueW = 648, kBloqueH = 262, kBloqueGap = 22, kPrimerBloqueY = 222;
constexpr float kTextoX = 64, kTextoW = 420;
constexpr float kDibujo = 150;

// First connection.
constexpr float kInstruccionesY = 188, kLineaPaso = 34;
constexpr float kAnimacionY = 336;
constexpr float kListaY = 336, kNombresY = 430, kFila = 39, kChipW = 300, kChipH = 35;
constexpr float kColumnaX[2] = {50, 370};
constexpr float kEsperandoY = 610;
constexpr float kLineaEstadoY = 810;

// Buttons: the artwork's face is its top 54 points.
constexpr float kBotonW = 215, kBotonH = 59, kCaraBoton = 54;

}  // namespace

LinkDeviceScreen::LinkDeviceScreen(Context& ctx) : ctx_(ctx) {}

void LinkDeviceScreen::cargarModulo() {
  const std::string& model = ctx_.rt.device.model;
  if (ctx_.rt.wifi && model != "iPhone" && model != "iPad") ctx_.rt.wifi->startScan();
}

bool LinkDeviceScreen::construida() const { return ctx_.g.ventana == ventana::addzelvo && grupo_.alive(); }

void LinkDeviceScreen::guardarVivienda(const std::string& user, const std::string& password, const std::string& actual,
                                       const std::string& nombre) {
  if (auto guardada = ctx_.store.insertarVivienda(user, password, actual, nombre); !guardada)
    ctx_.log.info_con("La vivienda no se ha podido guardar: " + guardada.reason(), 3);
}

void LinkDeviceScreen::cancelarTimers() {
  esperando_recibir_redes_wifi_.cancel();
  esperando_mostrar_redes_wifis_.cancel();
  t_mover_linea_.cancel();
}

void LinkDeviceScreen::quitarCampos() {
  // The native fields float above the scene: each goes on its own.
  for (rt::TextField& f : campoIp_) f.remove();
  campoPass_.remove();
  campoZona_.remove();
}

void LinkDeviceScreen::borrarescenaprincipal() {
  lista_mostrada_ = 0;
  cargando_redes_ = 0;
  ssid_select_.clear();
  cancelarTimers();
  quitarCampos();
  for (rt::Obj* o : {&lineaEstado_, &estado_, &direccion_, &esperando_, &formulario_, &lista_, &animacion_,
                     &instrucciones_, &conexion_, &bloques_, &subtitulo_, &grupo_})
    o->remove();
  ctx_.notices.markNoneShown();
  ctx_.accessPoint.forgetNetworks();
}

void LinkDeviceScreen::escenaprincipal() {
  // A build over a screen still built starts from nothing: no timer or field of
  // the earlier view goes on.
  cancelarTimers();
  quitarCampos();
  ctx_.nav.setCurrent(ventana::addzelvo);
  lista_mostrada_ = 0;
  buscando_redes_ = 0;

  rt::Scene& scene = ctx_.rt.scene;
  grupo_.remove();
  grupo_ = scene.group(scene.root());
  scene.image(grupo_, "images/color_fondo.png", 0, 0, 720, 1280).onTouch([this](const rt::TouchEvent&) {
    ctx_.rt.fields.dismissKeyboard();
    return true;
  });
  textoCentrado(scene, grupo_, rt::TextDesc{"Enlazar Dispositivos", rt::kAppFont, 40, 0, 100, palette::kPrimaryDark},
                360);
  subtitulo_ = textoCentrado(
      scene, grupo_,
      rt::TextDesc{"Indique el Estado de su dispositivo", rt::kAppFont, 28, 0, kSubtituloY, palette::kTextMuted}, 360);

  bloques_ = scene.group(grupo_);
  float y = kPrimerBloqueY;
  dibujarBloque(y, "Primera Conexion", {"Dispositivos sin", "Conexion a Internet"},
                {"Nos permite inicializar el Zelvo por ", "primera vez y enlazarlo al Telefono"},
                "images/pantalla_sin_conexion.png", &LinkDeviceScreen::bloqueintroducirdatoswifi);
  y += kBloqueH + kBloqueGap;
  dibujarBloque(y, "Dispositivo Inicializado", {"Dispositivos con", "Conexion a Internet"},
                {"Nos permite enlazar nuevos telefonos", "o dispositivos al Zelvo"}, "images/pantalla_con_conexion.png",
                &LinkDeviceScreen::bloqueintroducirip);
  y += kBloqueH + kBloqueGap;
  dibujarBloque(y, "Añadir Nueva Vivienda", {"Añadir dispositivos inicializados", "mediante usario y contraseña"},
                {"Nos permite añadir nuevas viviendas", "ofreciendo el control de Zelvos", "de diferentes viviendas"},
                "images/addvivienda.png", &LinkDeviceScreen::nuevavivienda);

  ctx_.bar.escenaprincipal();
  ctx_.notices.alFrente();
}

void LinkDeviceScreen::dibujarBloque(float y, const std::string& heading, const std::array<std::string, 2>& desc,
                                     const std::vector<std::string>& small, const std::string& picture,
                                     bool (LinkDeviceScreen::*handler)(const rt::TouchEvent&)) {
  rt::Scene& scene = ctx_.rt.scene;
  // Every text and the picture belong to the block's group, which takes the touch.
  rt::Obj b = scene.group(bloques_);
  scene.roundedRect(b, kBloqueX, y, kBloqueW, kBloqueH, 26).fill(palette::kPanel).stroke(palette::kPanelBorder, 2);
  rt::TextDesc head{heading, rt::kSystemBoldFont, 34, 0, y + 22, palette::kPrimaryDark};
  head.size = tamanoQueCabe(scene.metrics(), head.font.c_str(), head.size, 24, heading, kBloqueW - 80);
  textoCentrado(scene, b, head, 360);
  scene.rect(b, kBloqueX + 24, y + 78, kBloqueW - 48, 2).fill(palette::kLine);
  scene.roundedRect(b, 360 - 40, y + 76, 80, 6, 3).fill(palette::kPrimary);
  for (size_t i = 0; i < desc.size(); ++i)
    textoAjustado(scene, b, rt::TextDesc{desc[i], rt::kAppFont, 28, kTextoX, y + 98 + 34 * float(i), palette::kText},
                  kTextoW, 20);
  for (size_t i = 0; i < small.size(); ++i)
    textoAjustado(scene, b,
                  rt::TextDesc{small[i], rt::kAppFont, 21, kTextoX, y + 174 + 25 * float(i), palette::kTextMuted},
                  kTextoW, 16);
  scene.image(b, picture, kBloqueX + kBloqueW - kDibujo - 22, y + 94, kDibujo, kDibujo);
  b.onTouch([this, handler](const rt::TouchEvent& e) { return (this->*handler)(e); });
}

bool LinkDeviceScreen::nuevavivienda(const rt::TouchEvent& e) {
  if (!acceptTouch(ctx_.g, e, kBloqueDelayMs)) return true;
  selectHomeSection(ctx_.datos, "anadir");
  borrarescenaprincipal();
  ctx_.nav.abrir(ventana::usuarios);
  return true;
}

void LinkDeviceScreen::mostrarLineas(rt::Obj group, const std::vector<std::string>& lines, float top) {
  rt::Scene& scene = ctx_.rt.scene;
  for (size_t i = 0; i < lines.size(); ++i) {
    rt::TextDesc desc{lines[i], rt::kAppFont, 25, 0, top + kLineaPaso * float(i), palette::kText};
    desc.size = tamanoQueCabe(scene.metrics(), desc.font.c_str(), desc.size, 16, desc.text, 664);
    textoCentrado(scene, group, desc, 360);
  }
}

void LinkDeviceScreen::pasoPlataforma() {
  const std::string& model = ctx_.rt.device.model;
  rt::Wifi* wifi = ctx_.rt.wifi;
  if (!wifi || model == "iPhone" || model == "iPad") {
    // No Wi-Fi manager: the user joins "ZELVO" by hand.
    mostrarLineas(instrucciones_, {enlace::kInstrucciones.begin(), enlace::kInstrucciones.end()}, kInstruccionesY);
    return;
  }
  const std::optional<bool> on = wifi->isOn();
  if (on == true) {
    ctx_.log.info_con("Wifi encendida", 3);
    const std::string actual = wifi->currentNetwork();
    const std::string nombre = actual.size() >= 2 ? actual.substr(1, actual.size() - 2) : "";
    if (nombre != kZelvo) wifi->connect(kZelvo);
  } else if (on == false) {
    mostrarLineas(instrucciones_, {enlace::kWifiApagada.begin(), enlace::kWifiApagada.end()}, kInstruccionesY);
    wifi->switchOn();
    wifi->connect(kZelvo);
  } else {
    wifi->connect(kZelvo);
  }
}

void LinkDeviceScreen::botonAtras() {
  ctx_.rt.scene.image(conexion_, "images/back.png", 640, 20, 60, 60).onTouch([this](const rt::TouchEvent& e) {
    if (!acceptTouch(ctx_.g, e, kBotonDelayMs)) return true;
    ctx_.accessPoint.forgetNetworks();
    ctx_.notices.markNoneShown();
    t_mover_linea_.cancel();
    volverAlInicio();
    return true;
  });
}

void LinkDeviceScreen::volverAlInicio() {
  borrarescenaprincipal();
  escenaprincipal();
}

bool LinkDeviceScreen::bloqueintroducirdatoswifi(const rt::TouchEvent& e) {
  // 1.
  if (!acceptTouch(ctx_.g, e, kBloqueDelayMs, TouchPhase::Began)) return true;
  if (ctx_.rt.wifi) ctx_.rt.wifi->requestPermission("android.permission.ACCESS_WIFI_STATE");
  ssid_select_.clear();
  campoPass_.remove();
  campoZona_.remove();
  subtitulo_.remove();
  // A flow started again replaces its timers.
  cancelarTimers();
  rt::Scene& scene = ctx_.rt.scene;
  // Above what was drawn on the canvas root since the build (the start texts).
  grupo_.toFront();
  conexion_.remove();
  conexion_ = scene.group(grupo_);
  instrucciones_ = scene.group(conexion_);
  // 2.
  pasoPlataforma();
  // 3.
  ctx_.bar.borrarescenaprincipal();
  bloques_.remove();
  botonAtras();
  // 4.
  ctx_.accessPoint.solicitar_recibir_wifis([this] { esperando_recibir_redes_wifi_.cancel(); });
  if (lista_mostrada_ == 0) comprobarRedes();
  // 5. A list shown at once needs no timers.
  if (lista_mostrada_ != 0) return true;
  esperando_recibir_redes_wifi_ = ctx_.rt.timers.every(kRedesRequestMs, [this] {
    ctx_.accessPoint.solicitar_recibir_wifis([this] { esperando_recibir_redes_wifi_.cancel(); });
  });
  esperando_mostrar_redes_wifis_ = ctx_.rt.timers.every(kRedesCheckMs, [this] { comprobarRedes(); });
  t_mover_linea_ = ctx_.rt.timers.every(kAnimacionMs, [this] { mover_linea(); });
  mover_linea();
  return true;
}

void LinkDeviceScreen::mover_linea() {
  rt::Scene& scene = ctx_.rt.scene;
  animacion_.remove();
  animacion_ = scene.group(grupo_);
  textoCentrado(scene, animacion_,
                rt::TextDesc{" Intentando Contactar con el Dispositivo....", rt::kAppFont, 28, 0, kAnimacionY,
                             palette::kPrimaryDark},
                360);
  if (cargando_redes_ != 1) return;
  const float top = kAnimacionY + 60;
  scene.image(animacion_, "images/router.png", 60, top, kDibujo, kDibujo);
  scene.image(animacion_, "images/wifi.png", 720 - 60 - kDibujo, top, kDibujo, kDibujo);
  const int64_t centesimas = std::llround(double(ctx_.rt.clock.now()) / 10.0);
  scene.image(animacion_, centesimas % 2 == 0 ? "images/mov_izq.png" : "images/mov_der.png", 230, top + 60, 260, 30);
}

void LinkDeviceScreen::comprobarRedes() {
  bool hayNombres = false;
  for (const std::string& n : ctx_.g.redes_wifi) hayNombres = hayNombres || !n.empty();
  if (hayNombres && lista_mostrada_ == 0) {
    mostrarLista();
  } else if (buscando_redes_ < kChecks) {
    ++buscando_redes_;
    cargando_redes_ = 1;
    ctx_.log.info_con(
        "Buscando redes wifi: intento " + std::to_string(buscando_redes_) + " de " + std::to_string(kChecks), 3);
  } else {
    rendirse();
  }
  if (lista_mostrada_ != 0) cancelarTimers();
}

void LinkDeviceScreen::rendirse() {
  cargando_redes_ = 0;
  cancelarTimers();
  animacion_.remove();
  // The give-up lines above the instructions for joining "ZELVO" by hand.
  instrucciones_.remove();
  instrucciones_ = ctx_.rt.scene.group(conexion_);
  std::vector<std::string> lines(enlace::kSinConexion.begin(), enlace::kSinConexion.end());
  mostrarLineas(instrucciones_, lines, kAnimacionY);
  mostrarLineas(instrucciones_, {enlace::kInstrucciones.begin(), enlace::kInstrucciones.end()},
                kAnimacionY + 2 * kLineaPaso + 40);
  ctx_.log.info_con("No se encuentran redes wifi del dispositivo", 3);
}

void LinkDeviceScreen::mostrarLista() {
  lista_mostrada_ = 1;
  cancelarTimers();
  animacion_.remove();
  rt::Scene& scene = ctx_.rt.scene;
  lista_ = scene.group(grupo_);
  mostrarLineas(lista_, {" Selecciona una de la redes wifis encontradas", " a la cual se conectara el dispositivo:"},
                kListaY);
  size_t shown = 0;
  for (const std::string& name : ctx_.g.redes_wifi) shown += !name.empty();
  const float rows = float((shown + 1) / 2);
  scene.roundedRect(lista_, 30, kNombresY - 20, 660, rows * kFila + 36, 24)
      .fill(palette::kPanel)
      .stroke(palette::kPanelBorder, 2);
  size_t k = 0;
  for (const std::string& name : ctx_.g.redes_wifi) {
    if (name.empty()) continue;
    const float x = kColumnaX[k % 2], y = kNombresY + kFila * float(k / 2);
    ++k;
    rt::Obj g = scene.group(lista_);
    scene.roundedRect(g, x, y, kChipW, kChipH, 12).fill(palette::kPrimarySoft).stroke(palette::kPanelBorder, 1);
    rt::Obj t = scene.text(g, rt::TextDesc{recortar(scene.metrics(), rt::kAppFont, 24, name, kChipW - 24), rt::kAppFont,
                                           24, 0, 0, palette::kPrimaryDark});
    t.pos(x + 12, y + (kChipH - t.height()) / 2);
    g.onTouch([this, name](const rt::TouchEvent& e) {
      if (!acceptTouch(ctx_.g, e, kRedDelayMs)) return true;
      elegirRed(name);
      return true;
    });
  }
}

void LinkDeviceScreen::elegirRed(const std::string& name) {
  ssid_select_ = name;
  lista_.remove();
  instrucciones_.remove();
  cancelarTimers();
  introduccion_datos();
}

rt::Obj LinkDeviceScreen::boton(rt::Obj parent, float x, float y, const std::string& label) {
  rt::Scene& scene = ctx_.rt.scene;
  rt::Obj g = scene.group(parent);
  scene.image(g, "images/boton_vacio.png", x, y, kBotonW, kBotonH);
  rt::Obj t = scene.text(g, rt::TextDesc{label, rt::kAppFont, 30, 0, 0, palette::kOnPrimary});
  t.pos(x + (kBotonW - t.width()) / 2, y + (kCaraBoton - t.height()) / 2);
  return g;
}

void LinkDeviceScreen::introduccion_datos() {
  rt::Scene& scene = ctx_.rt.scene;
  grupo_.toFront();
  formulario_.remove();
  formulario_ = scene.group(grupo_);
  const float top = 200;
  encabezadoConReglas(scene, formulario_, " Enviamos datos Wifi al Dispositivo", 32, top, 18, 76);
  mostrarLineas(formulario_,
                {" La red wifi seleccionada es:  " + ssid_select_, " Complete los siguientes datos para la activacion"},
                top + 106);

  scene.roundedRect(formulario_, 40, top + 200, 640, 330, 26).fill(palette::kPanel).stroke(palette::kPanelBorder, 2);
  scene.text(formulario_, rt::TextDesc{"Contraseña:", rt::kAppFont, 28, 70, top + 224, palette::kTextMuted});
  rt::FieldDesc pass{.x = 70, .y = top + 266, .w = 580, .h = 64, .kind = rt::FieldKind::Secure};
  pass.text = ctx_.datos.newpasscasa.value_or("");
  campoPass_ = ctx_.rt.fields.create(pass);
  scene.text(formulario_, rt::TextDesc{"Zona:", rt::kAppFont, 28, 70, top + 364, palette::kTextMuted});
  campoZona_ = ctx_.rt.fields.create(rt::FieldDesc{.x = 70, .y = top + 406, .w = 580, .h = 64});

  boton(formulario_, 360 - kBotonW / 2, top + 570, "Enviar").onTouch([this](const rt::TouchEvent& e) {
    return enviodatoswifi(e);
  });
}

bool LinkDeviceScreen::enviodatoswifi(const rt::TouchEvent& e) {
  if (!acceptTouch(ctx_.g, e, kBotonDelayMs)) return true;
  const std::string password = campoPass_.text();
  const std::string zona = campoZona_.text();
  ctx_.rt.fields.dismissKeyboard();
  // 1. The form stays as it was, the chosen network and what was typed, under
  // the notice.
  if (password.empty() || zona.empty()) {
    ctx_.notices.aviso(enlace::datosIncompletos());
    return true;
  }
  // The device keeps 25 bytes of each: a longer name or password would be cut
  // and could never join the network.
  if (ssid_select_.size() > enlace::kMaxSsidBytes) {
    ctx_.notices.aviso(enlace::redLarga());
    return true;
  }
  if (password.size() > enlace::kMaxPasswordBytes) {
    ctx_.notices.aviso(enlace::contrasenaLarga());
    return true;
  }
  // 2.
  ctx_.notices.markNoneShown();
  // To the set-up address (192.168.4.1 unless set otherwise).
  ctx_.accessPoint.setHomeNetwork(ssid_select_, password, utf8Cut(zona, enlace::kMaxZonaBytes));
  formulario_.remove();
  rt::Scene& scene = ctx_.rt.scene;
  esperando_.remove();
  esperando_ = textoCentrado(
      scene, grupo_, rt::TextDesc{"Esperando Datos....", rt::kAppFont, 30, 0, kEsperandoY, palette::kPrimaryDark}, 360);
  t_mover_linea_ = ctx_.rt.timers.every(kAnimacionMs, [this] { mover_linea(); });
  mover_linea();
  iniciarzelvoipwifi();
  campoPass_.remove();
  campoZona_.remove();
  return true;
}

bool LinkDeviceScreen::bloqueintroducirip(const rt::TouchEvent& e) {
  // 1.
  if (!acceptTouch(ctx_.g, e, kBloqueDelayMs, TouchPhase::Began)) return true;
  bloques_.remove();
  rt::Scene& scene = ctx_.rt.scene;
  grupo_.toFront();
  direccion_.remove();
  direccion_ = scene.group(grupo_);
  // 2.
  mostrarLineas(
      direccion_,
      {"Para enlazar un Zelvo ya iniciado y funcionando", "debemos introducir la direccion IP, que tiene asignada",
       "y que muestra en pantalla Zelvo. ", "Seran 4 bloques de (max) 3 numeros "},
      230);
  const float top = 420;
  encabezadoConReglas(scene, direccion_, "Introducimos la direccion IP actual ", 30, top, 16, 70);
  // 3.
  const char* iniciales[4] = {"192", "168", "0", ""};
  constexpr float kCampoW = 128, kCampoH = 72, kPaso = 160, kPrimerX = 48;
  for (size_t i = 0; i < campoIp_.size(); ++i) {
    const float x = kPrimerX + kPaso * float(i);
    campoIp_[i] = ctx_.rt.fields.create(rt::FieldDesc{.x = x,
                                                      .y = top + 110,
                                                      .w = kCampoW,
                                                      .h = kCampoH,
                                                      .kind = rt::FieldKind::Numeric,
                                                      .text = iniciales[i],
                                                      .fontSize = 34});
    if (i + 1 < campoIp_.size())
      scene.text(direccion_,
                 rt::TextDesc{".", rt::kSystemBoldFont, 44, x + kCampoW + 10, top + 120, palette::kPrimaryDark});
  }
  // 4.
  boton(direccion_, 110, top + 230, "Atras").onTouch([this](const rt::TouchEvent& e) {
    if (!acceptTouch(ctx_.g, e, kBotonDelayMs)) return true;
    // 5.
    ctx_.notices.markNoneShown();
    volverAlInicio();
    return true;
  });
  boton(direccion_, 720 - 110 - kBotonW, top + 230, "Enviar").onTouch([this](const rt::TouchEvent& e) {
    return enviarIp(e);
  });
  ctx_.bar.escenaprincipal();
  ctx_.notices.alFrente();
  return true;
}

bool LinkDeviceScreen::enviarIp(const rt::TouchEvent& e) {
  if (!waitedOver(ctx_.g, e, kBotonDelayMs)) return true;
  // 6.
  ctx_.notices.markNoneShown();
  ctx_.rt.fields.dismissKeyboard();
  std::string ip;
  for (size_t i = 0; i < campoIp_.size(); ++i) {
    const std::string part = campoIp_[i].text();
    // The numeric keyboard gives digits only; anything else would change the
    // address the request goes to.
    if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos) {
      ctx_.notices.aviso(enlace::ipNoValida());
      return true;
    }
    ip += (i ? "." : "") + part;
  }
  ctx_.accessPoint.setDeviceAddress(ip);
  rt::Scene& scene = ctx_.rt.scene;
  estado_.remove();
  estado_ = scene.group(grupo_);
  textoCentrado(scene, estado_,
                rt::TextDesc{" Contactando con el dispositivo...", rt::kAppFont, 26, 0, 740, palette::kTextMuted}, 360);
  iniciarzelvoipwifi();
  markTouch(ctx_.g, e.time);
  return true;
}

void LinkDeviceScreen::iniciarzelvoipwifi() {
  ctx_.accessPoint.iniciarzelvoipwifi([this](const ConfigOutcome& out) { alConfigurar(out); });
}

void LinkDeviceScreen::mostrarLineaEstado(const std::string& text) {
  rt::Scene& scene = ctx_.rt.scene;
  lineaEstado_.remove();
  rt::TextDesc desc{text, rt::kAppFont, 24, 0, kLineaEstadoY, palette::kTextMuted};
  desc.size = tamanoQueCabe(scene.metrics(), desc.font.c_str(), desc.size, 14, desc.text, 664);
  lineaEstado_ = textoCentrado(scene, grupo_, desc, 360);
}

void LinkDeviceScreen::alConfigurar(const ConfigOutcome& out) {
  // The reply may land after the user left this screen: what belongs to the
  // screen is drawn only while it is built.
  const bool enPantalla = construida();
  // Still on the view that sent it, waiting ("Esperando Datos...." or the status
  // group of a send by address); the back button or "Atras" took both away.
  const bool esperando = enPantalla && (esperando_.alive() || estado_.alive());
  // 4.
  if (enPantalla) mostrarLineaEstado(out.lineaEstado);
  Store& store = ctx_.store;
  const ConfigRecord& r = out.record;
  switch (out.what) {
    case ConfigOutcome::What::SinDatos:
      // 5. The user learns of it on whatever is on view; only the view that
      // waits for it gives way to the entry view.
      if (esperando) volverAlInicio();
      ctx_.notices.aviso(enlace::datosNoRecibidos());
      break;
    case ConfigOutcome::What::Rechazada:
      // 7. The waiting state stays.
      break;
    case ConfigOutcome::What::Aceptada:
      if (out.primera) {
        // 8, no home was loaded: the proposed account becomes the home "habitual".
        guardarVivienda(r.user, r.password, "1", "habitual");
        store.SQLtoVariables();
        if (r.flag == "n")
          ctx_.registration.registrar(RegistrationDesc{out.enviada.user, out.enviada.password, r.idzelvo, r.zona, true},
                                      alRegistrar());
        store.cambio_usuario_seleccionado(r.user);
        borrarescenaprincipal();
        ctx_.nav.iniciar();
        ctx_.notices.aviso(enlace::enlacePrimerUso());
      } else {
        // 8, a home was loaded: a second home "apartamento" unless that user is stored.
        guardarVivienda(r.user, r.password, "0", "apartamento");
        if (r.flag == "n")
          ctx_.registration.registrar(RegistrationDesc{r.user, r.password, r.idzelvo, r.zona, false}, alRegistrar());
        store.cambio_usuario_seleccionado(r.user);
        // This screen stays below until the next tear-down of all screens; any
        // other screen built meanwhile goes first.
        if (!enPantalla) ctx_.bar.limpiarprevia();
        ctx_.nav.cerrar(ventana::usuarios);
        ctx_.nav.abrir(ventana::principal);
        ctx_.status.datosestado();
        ctx_.notices.aviso(enlace::enlaceNuevo());
      }
      break;
  }
  // 9.
  quitarCampos();
  estado_.remove();
}

std::function<void()> LinkDeviceScreen::alRegistrar() {
  // The registration outlives this screen: its success reaches the app through
  // the context, whatever screen is built then.
  return [&ctx = ctx_] {
    ctx.nav.cerrar(ventana::addzelvo);
    ctx.nav.iniciar();
    ctx.notices.aviso(enlace::dispositivoRegistrado());
  };
}

}  // namespace zelvo
