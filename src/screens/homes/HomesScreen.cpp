#include "screens/homes/HomesScreen.h"

#include <algorithm>

#include "core/Debounce.h"
#include "core/DeviceTable.h"
#include "core/Navigation.h"
#include "core/Notices.h"
#include "core/Palette.h"
#include "core/Resets.h"
#include "core/Selections.h"
#include "core/Ventana.h"
#include "screens/homes/HomesAccountCheck.h"
#include "screens/homes/HomesLayout.h"
#include "screens/homes/HomesTexts.h"
#include "screens/homes/HomesWidgets.h"
#include "service/Cloud.h"
#include "shell/BottomBar.h"
#include "shell/Context.h"
#include "shell/ScrollingList.h"
#include "shell/StartSequence.h"
#include "shell/Widgets.h"
#include "store/Store.h"

namespace zelvo {

using namespace homes::layout;

namespace {

constexpr int64_t kSelectorDelayMs = 100;
constexpr int64_t kEnviarDelayMs = 100;
constexpr int64_t kElegirDelayMs = 150;
constexpr int64_t kBorrarDelayMs = 400;

bool guardado(const Datos& d, const std::string& user) {
  return std::find(d.usuarios.begin(), d.usuarios.end(), user) != d.usuarios.end();
}

}  // namespace

HomesScreen::HomesScreen(Context& ctx) : ctx_(ctx), lista_(ctx.rt.scene) {}

void HomesScreen::quitarObjetos() {
  ++formulario_;
  // The native fields float above the scene: each goes on its own.
  campoVivienda_.remove();
  campoUsuario_.remove();
  campoContrasena_.remove();
  lista_.remove();
  seccion_.remove();
  grupo_.remove();
}

void HomesScreen::borrarescenaprincipal() {
  quitarObjetos();
  lista_.reset();
  // A question still waiting for its answer goes with the wait, or its answer
  // would act on nothing.
  if (pregunta_ != 0 && ctx_.notices.mostrado() == pregunta_) ctx_.notices.quitar();
  pregunta_ = 0;
  esperando_respuesta_.cancel();
}

void HomesScreen::reconstruir() {
  // The list stays scrolled where it was.
  const float desplazado = lista_.offset();
  borrarescenaprincipal();
  lista_.scrollTo(desplazado);
  escenaprincipal();
}

void HomesScreen::escenaprincipal() {
  ctx_.nav.setCurrent(ventana::usuarios);
  Store& store = ctx_.store;
  store.Iniciotabladatos();
  // The rows come from the table itself: choosing a home empties `usuarios`.
  store.usuariosendb();
  store.listadousuarios();
  store.SQLtoVariables();
  // A rebuild keeps an open question and its wait; only the drawing goes.
  quitarObjetos();

  rt::Scene& scene = ctx_.rt.scene;
  grupo_ = scene.group(scene.root());
  scene.image(grupo_, "images/color_fondo.png", 0, 0, 720, 1280).onTouch([this](const rt::TouchEvent&) {
    ctx_.rt.fields.dismissKeyboard();
    return true;
  });
  textoCentrado(scene, grupo_,
                rt::TextDesc{"Gestion de Viviendas ", rt::kAppFont, 40, 0, kTituloY, palette::kPrimaryDark}, 360);

  const std::string seccion = homes::seccionValida(ctx_.datos.seleccion_vivienda);
  selectHomeSection(ctx_.datos, seccion);
  dibujarSelector(seccion);
  seccion_ = scene.group(grupo_);
  bool sinVivienda = false;
  if (seccion == homes::kAnadir)
    dibujarAnadir();
  else if (seccion == homes::kSeleccion)
    sinVivienda = !dibujarSeleccion();
  else
    dibujarEliminar();

  ctx_.bar.escenaprincipal();
  // After the bar, so that the notice is drawn above it.
  if (sinVivienda)
    ctx_.notices.aviso(homes::noHayVivienda());
  else
    ctx_.notices.alFrente();
}

void HomesScreen::dibujarSelector(const std::string& seccion) {
  rt::Scene& scene = ctx_.rt.scene;
  struct Parte {
    const char* label;
    const char* seccion;
  };
  static constexpr Parte kPartes[] = {
      {"Añadir", homes::kAnadir}, {"Seleccion", homes::kSeleccion}, {"Eliminar", homes::kEliminar}};
  const float w = kSelectorW / 3, pad = 5;

  scene.roundedRect(grupo_, kSelectorX, kSelectorY, kSelectorW, kSelectorH, kSelectorH / 2)
      .fill(palette::kPrimarySoft)
      .stroke(palette::kPanelBorder, 2);
  for (size_t i = 0; i < std::size(kPartes); ++i) {
    const float x = kSelectorX + w * float(i);
    const bool lit = seccion == kPartes[i].seccion;
    const bool nextLit = i + 1 < std::size(kPartes) && seccion == kPartes[i + 1].seccion;
    if (lit) {
      scene
          .roundedRect(grupo_, x + pad, kSelectorY + pad, w - 2 * pad, kSelectorH - 2 * pad, (kSelectorH - 2 * pad) / 2)
          .fill(palette::kPrimary);
    } else if (i + 1 < std::size(kPartes) && !nextLit) {
      scene.rect(grupo_, x + w - 1, kSelectorY + 16, 2, kSelectorH - 32).fill(palette::kLine);
    }
    rt::Obj t = textoCentrado(
        scene, grupo_,
        rt::TextDesc{kPartes[i].label, rt::kAppFont, 28, 0, 0, lit ? palette::kOnPrimary : palette::kPrimaryDark},
        x + w / 2);
    t.pos(t.x(), kSelectorY + (kSelectorH - t.height()) / 2);
    scene.rect(grupo_, x, kSelectorY, w, kSelectorH)
        .noFill()
        .onTouch([this, parte = std::string(kPartes[i].seccion)](const rt::TouchEvent& e) {
          if (acceptTouch(ctx_.g, e, kSelectorDelayMs)) {
            selectHomeSection(ctx_.datos, parte);
            reconstruir();
          }
          return true;
        });
  }
}

rt::Obj HomesScreen::tarjeta(float bottom, const std::string& header) {
  rt::Scene& scene = ctx_.rt.scene;
  rt::Obj card = scene.roundedRect(seccion_, kTarjetaX, kTarjetaY, kTarjetaW, bottom - kTarjetaY, 24);
  card.fill(palette::kPanel).stroke(palette::kPanelBorder, 2);
  textoCentrado(scene, seccion_, rt::TextDesc{header, rt::kAppFont, 32, 0, kCabeceraY, palette::kPrimaryDark}, 360);
  return card;
}

void HomesScreen::dibujarAnadir() {
  rt::Scene& scene = ctx_.rt.scene;
  tarjeta(kFinAnadir, " Añadir Nueva Vivienda ");

  const char* etiquetas[3] = {" Vivienda: ", " Nomb. Usuario: ", " Contraseña: "};
  rt::TextField* campos[3] = {&campoVivienda_, &campoUsuario_, &campoContrasena_};
  for (int i = 0; i < 3; ++i) {
    scene.text(seccion_, rt::TextDesc{etiquetas[i], rt::kAppFont, 26, kCampoX - 6, kEtiquetaY[i], palette::kTextMuted});
    rt::FieldDesc campo;
    campo.x = kCampoX;
    campo.y = kCampoY[i];
    campo.w = kCampoW;
    campo.h = kCampoH;
    campo.kind = i == 2 ? rt::FieldKind::Secure : rt::FieldKind::Plain;
    *campos[i] = ctx_.rt.fields.create(campo);
  }
  ++formulario_;

  const float x = 360 - kEnviarW / 2;
  rt::Obj enviarBoton = scene.image(seccion_, "images/boton_vacio.png", x, kEnviarY, kEnviarW, kEnviarH);
  rt::Obj t = scene.text(seccion_, rt::TextDesc{"Enviar", rt::kAppFont, 30, 0, 0, palette::kOnPrimary});
  // The artwork's face is its top 54 points; the label sits in its middle.
  t.pos(360 - t.width() / 2, kEnviarY + (54 - t.height()) / 2);
  enviarBoton.onTouch([this](const rt::TouchEvent& e) {
    if (acceptTouch(ctx_.g, e, kEnviarDelayMs)) enviar();
    return true;
  });
}

void HomesScreen::enviar() {
  const std::string user = campoUsuario_.text();
  const std::string password = campoContrasena_.text();
  ctx_.rt.fields.dismissKeyboard();
  if (comprobando_) {
    ctx_.log.info_con("Comprobacion de cuenta: la anterior sigue sin respuesta, no se envia otra", 3);
    return;
  }
  comprobando_ = true;
  const uint64_t formulario = formulario_;
  sendRequest(ctx_, homes::comprobacionCuenta(ctx_.settings.serviceUrl, user, password),
              [this, formulario, user, password](const rt::HttpResult& r) {
                comprobando_ = false;
                alComprobar(r, formulario, user, password);
              });
}

void HomesScreen::alComprobar(const rt::HttpResult& result, uint64_t formulario, const std::string& user,
                              const std::string& password) {
  const homes::Comprobacion c = homes::leerComprobacion(result);
  if (c == homes::Comprobacion::Ignorada) return;
  // The reply is about the form it was sent from, as it was then.
  if (formulario != formulario_ || !campoUsuario_) {
    ctx_.log.info_con("Comprobacion de cuenta: el formulario ya no esta, no se guarda nada", 3);
    return;
  }
  if (campoUsuario_.text() != user || campoContrasena_.text() != password) {
    ctx_.log.info_con("Comprobacion de cuenta: los datos han cambiado desde el envio, no se guarda nada", 3);
    return;
  }
  if (c == homes::Comprobacion::Rechazada) {
    ctx_.notices.aviso(homes::contrasenaNoValida());
    return;
  }
  guardarusuario();
}

bool HomesScreen::guardarusuario() {
  if (!campoUsuario_) return false;
  const std::string vivienda = campoVivienda_.text();
  const std::string user = campoUsuario_.text();
  const std::string password = campoContrasena_.text();
  Store& store = ctx_.store;
  // A user name already stored would be refused by the table's key: its row stays
  // as it is, and the user is told that the home is on the phone already.
  store.usuariosendb();
  if (guardado(ctx_.datos, user)) {
    ctx_.log.info_con("La vivienda ya estaba guardada: usuario " + user, 3);
    selectHomeSection(ctx_.datos, homes::kSeleccion);
    reconstruir();
    ctx_.notices.aviso(homes::viviendaYaGuardada());
    return false;
  }
  const rt::Result<> guardada = store.insertarVivienda(user, password, "0", vivienda);
  store.usuariosendb();
  store.listadousuarios();
  if (!guardado(ctx_.datos, user)) {
    ctx_.log.info_con(
        "La vivienda no se ha podido guardar: " + (guardada ? std::string("no aparece") : guardada.reason()), 3);
    ctx_.notices.aviso(homes::viviendaNoGuardada());
    return false;
  }
  selectHomeSection(ctx_.datos, homes::kSeleccion);
  reconstruir();
  ctx_.notices.aviso(homes::datosViviendaGuardada());
  return true;
}

bool HomesScreen::dibujarSeleccion() {
  // Whether a home is then chosen or not, the next routing opens the thermostat.
  const DeviceType& thermostat = deviceType(DeviceKind::Thermostat);
  ctx_.rt.prefs.set("app", "ult_ventana", std::string(thermostat.ventana));
  selectDevicePosition(ctx_.datos, thermostat.position);
  const Datos& d = ctx_.datos;
  if (!d.vivienda) return false;

  rt::Scene& scene = ctx_.rt.scene;
  rt::Obj card = tarjeta(kTarjetaY + 76, " Seleccion de Viviendas ");
  if (!d.user) {
    dibujarFilas(kTarjetaY + 76 + 16);
    return true;
  }

  const float maxW = kActualW - 2 * (kTextoX - kActualX);
  rt::Obj panel = scene.roundedRect(seccion_, kActualX, kActualY, kActualW, 100, 16);
  panel.fill(palette::kPrimarySoft);
  // Long names are shrunk, then cut, to stay inside the panel.
  rt::Obj actual = textoQueCabe(scene, seccion_,
                                rt::TextDesc{" La Vivienda Actual es: " + *d.vivienda, rt::kAppFont, 28, kTextoX,
                                             kActualY + 12, palette::kPrimaryDark},
                                maxW);
  const float lineaY = actual.y() + actual.height() + 10;
  rt::Obj usuario = textoQueCabe(
      scene, seccion_, rt::TextDesc{" Usuario: " + *d.user, rt::kAppFont, 26, kTextoX, lineaY, palette::kText}, maxW);
  // On the user's line when both fit, else under it.
  rt::TextDesc contrasena{std::string("      Contraseña: ") + homes::kContrasenaOculta,
                          rt::kAppFont,
                          26,
                          kTextoX + usuario.width(),
                          lineaY,
                          palette::kText};
  if (usuario.width() + scene.metrics().measure(contrasena.font, contrasena.size, contrasena.text).width > maxW) {
    contrasena.x = kTextoX;
    contrasena.y = lineaY + usuario.height() + 6;
  }
  rt::Obj oculta = scene.text(seccion_, contrasena);
  const float panelFin = oculta.y() + oculta.height() + 12;
  panel.size(kActualW, panelFin - kActualY);
  card.size(kTarjetaW, panelFin + 16 - kTarjetaY);

  const float bandaY = panelFin + 16 + 16;
  scene.roundedRect(seccion_, kTarjetaX, bandaY, kTarjetaW, kBandaH, 14).fill(palette::kPrimaryDark);
  rt::Obj cabecera = textoCentrado(
      scene, seccion_, rt::TextDesc{"Viviendas disponibles", rt::kAppFont, 28, 0, 0, palette::kOnPrimary}, 360);
  cabecera.pos(cabecera.x(), bandaY + (kBandaH - cabecera.height()) / 2);
  dibujarFilas(bandaY + kBandaH + 10);
  return true;
}

void HomesScreen::dibujarFilas(float top) {
  const Datos& d = ctx_.datos;
  const size_t n = d.usuarios.size();
  if (n == 0) return;
  rt::Scene& scene = ctx_.rt.scene;
  const float botonH = kFilaAlto - 32;
  const float letra = 26;
  const float botonX = kTarjetaW - 16 - kBorrarW;  // inside the row
  const float textoX = 20;
  ScrollingListDesc lista{
      .x = kTarjetaX, .top = top, .w = kTarjetaW, .bottom = kListaFin, .rowHeight = kFilaAlto, .rows = n};
  lista.drawRow = [this, n, botonH, letra, botonX, textoX](rt::Obj row, size_t i) {
    rt::Scene& scene = ctx_.rt.scene;
    const Datos& d = ctx_.datos;
    const std::string vivienda = d.viviendas && i < d.viviendas->size() ? (*d.viviendas)[i] : std::string();
    // Shrunk, then cut, so that it ends short of "Borrar".
    rt::Obj t = textoQueCabe(
        scene, row,
        rt::TextDesc{homes::textoFila(vivienda, d.usuarios[i]), rt::kAppFont, letra, textoX, 0, palette::kText},
        botonX - 16 - textoX, kLetraFilaMin);
    t.pos(textoX, (kFilaAlto - t.height()) / 2);
    if (i + 1 < n) scene.rect(row, 16, kFilaAlto - 1, kTarjetaW - 32, 1).fill(palette::kLine);
    homes::boton(scene, row,
                 homes::BotonDesc{.x = botonX,
                                  .y = (kFilaAlto - botonH) / 2,
                                  .w = kBorrarW,
                                  .h = botonH,
                                  .radius = 12,
                                  .label = "Borrar",
                                  .labelSize = letra,
                                  .fill = palette::kWarn,
                                  .labelColor = palette::kOnPrimary});
  };
  lista.onRow = [this, botonH, botonX](size_t i, const rt::TouchEvent& e, float x, float y) {
    if (i >= ctx_.datos.usuarios.size()) return;
    const std::string user = ctx_.datos.usuarios[i];
    const float botonY = (kFilaAlto - botonH) / 2;
    if (x >= botonX && x < botonX + kBorrarW && y >= botonY && y < botonY + botonH)
      borrarusuariodb(e, user);
    else
      eleccionuser(e, user);
  };
  scene.roundedRect(seccion_, kTarjetaX, top, kTarjetaW, std::min(kListaFin - top, kFilaAlto * float(n)), 18)
      .fill(palette::kPanel)
      .stroke(palette::kPanelBorder, 2);
  lista_.draw(seccion_, std::move(lista));
}

bool HomesScreen::eleccionuser(const rt::TouchEvent& e, const std::string& user) {
  if (!acceptTouch(ctx_.g, e, kElegirDelayMs, TouchPhase::Any)) return true;
  ctx_.store.chooseHome(user);
  borrarescenaprincipal();
  ctx_.nav.iniciar();
  return true;
}

bool HomesScreen::borrarusuariodb(const rt::TouchEvent& e, const std::string& user) {
  if (!acceptTouch(ctx_.g, e, kBorrarDelayMs, TouchPhase::Any)) return true;
  pregunta_ = ctx_.notices.aviso(homes::preguntaBorrarVivienda());
  // Replaces (and so cancels) the wait of an earlier question.
  esperando_respuesta_ = ctx_.notices.esperarRespuesta(pregunta_, [this, user](const std::string& answer) {
    if (answer == "SI") borrarFila(user);
  });
  return true;
}

void HomesScreen::borrarFila(const std::string& user) {
  const bool eraActual = ctx_.datos.user == user;
  Store& store = ctx_.store;
  const bool borrada = bool(store.borrarVivienda(user));
  store.usuariosendb();
  if (!borrada) {
    reconstruir();
    return;
  }
  if (eraActual) leaveHome(ctx_.datos);
  if (ctx_.datos.usuarios.empty()) {
    // No home left: nothing of the deleted account stays, and the app goes where
    // it goes at start-up without a home.
    leaveHome(ctx_.datos);
    borrarescenaprincipal();
    ctx_.nav.abrir(ventana::addzelvo);
  } else {
    // The build reads the current home again from the rows left.
    reconstruir();
  }
  ctx_.notices.aviso(homes::datosEliminados());
}

void HomesScreen::dibujarEliminar() {
  rt::Scene& scene = ctx_.rt.scene;
  tarjeta(kFinEliminar, " Eliminar Todos los Datos");
  homes::boton(scene, seccion_,
               homes::BotonDesc{.x = 360 - kEliminarW / 2,
                                .y = kEliminarY,
                                .w = kEliminarW,
                                .h = kEliminarH,
                                .radius = 16,
                                .label = "Eliminar",
                                .labelSize = 30,
                                .fill = palette::kWarn,
                                .labelColor = palette::kOnPrimary})
      .onTouch([this](const rt::TouchEvent& e) {
        if (e.phase != rt::Phase::Ended) return true;
        markTouch(ctx_.g, e.time);
        pregunta_ = ctx_.notices.aviso(homes::preguntaBorrarViviendas());
        esperando_respuesta_ = ctx_.notices.esperarRespuesta(pregunta_, [this](const std::string& answer) {
          if (answer == "SI") borrarTodas();
        });
        return true;
      });
}

void HomesScreen::borrarTodas() {
  Store& store = ctx_.store;
  store.eliminartablas();
  borrarCuenta(ctx_.datos);
  store.Iniciotabladatos();
  store.SQLtoVariables();
  store.usuariosendb();
  if (!ctx_.datos.usuarios.empty()) {
    // The table could not be dropped: the homes are still there, and so is the account.
    ctx_.log.info_con("Las viviendas no se han podido borrar", 3);
    reconstruir();
    return;
  }
  borrarescenaprincipal();
  ctx_.nav.abrir(ventana::addzelvo);
  ctx_.notices.aviso(homes::viviendasEliminadas());
}

}  // namespace zelvo
