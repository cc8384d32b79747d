/*
 * Draws the entry view of three blocks and runs the two ways of linking a device, or leaves for
 * the `ventana::usuarios` screen. The first-connection way joins the set-up network, polls for
 * network names, lets the user pick one and sends it with a password and a zone; the other takes a
 * typed IP address. Both end in `iniciarzelvoipwifi`, whose outcome `onConfigured` turns into a
 * stored home, a registration or a notice. The views hang from `group_`, while native fields and
 * timers have to be dropped separately. `listShown_`, `buscando_redes_` and `cargando_redes_`
 * steer the polling, and a restart goes through `borrarescenaprincipal` and then
 * `escenaprincipal`.
 */
#include "screens/provisioning/LinkDeviceScreen.h"

#include <cmath>

#include "core/Format.h"
#include "core/Navigation.h"
#include "core/Notices.h"
#include "core/Palette.h"
#include "core/Selections.h"
#include "core/SharedState.h"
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
void headingWithRules(rt::Scene& scene, rt::Obj parent, const std::string& text, float size, float top, float textGap,
                      float height) {
  // Both rules run from x 60 to 660, so they are centred on x 360, like the text, on the 720-wide
  // canvas.
  scene.rect(parent, 60, top, 600, 2).fill(palette::kPrimary);
  centredText(scene, parent, rt::TextDesc{text, rt::kSystemBoldFont, size, 0, top + textGap, palette::kPrimaryDark},
              360);
  scene.rect(parent, 60, top + height, 600, 2).fill(palette::kPrimary);
}

// Handed to the touch check at the top of the handlers: a touch it refuses is swallowed and
// changes nothing.
constexpr int64_t kBlockDelayMs = 100;
constexpr int64_t kButtonDelayMs = 100;
constexpr int64_t kNetworkDelayMs = 150;
constexpr const char* kSetupNetwork = kDeviceNetwork;

// Entry view.
constexpr float kSubtitleY = 162;
// With these values the three blocks start at y 222, 506 and 790, and the last one ends at 1052 on
// the 1280-high canvas.
constexpr float kBlockX = 36, kBlockW = 648, kBlockH = 262, kBlockGap = 22, kFirstBlockY = 222;
constexpr float kTextX = 64, kTextW = 420;
// Shared by the block pictures and by the two pictures at the ends of the contact animation, so a
// change here moves both layouts.
constexpr float kPictureSize = 150;

// First connection.
constexpr float kInstructionsY = 188, kLineStep = 34;
constexpr float kAnimationY = 336;
// A pitch of 39 leaves 4 points between chips 35 high. The columns cover x 50 to 350 and 370 to
// 670, inside the list panel, which spans 30 to 690.
constexpr float kListY = 336, kNamesY = 430, kRowPitch = 39, kChipW = 300, kChipH = 35;
constexpr float kColumnX[2] = {50, 370};
constexpr float kWaitingY = 610;
constexpr float kStatusLineY = 810;

// Buttons: the artwork's face is its top 54 points.
constexpr float kButtonW = 215, kButtonH = 59, kButtonFace = 54;

}  // namespace

LinkDeviceScreen::LinkDeviceScreen(Context& ctx) : ctx_(ctx) {}

// Starts a scan ahead of the flow under the same condition that lets `platformStep` use the Wi-Fi
// manager; the two tests must stay in step.
void LinkDeviceScreen::loadModule() {
  const std::string& model = ctx_.rt.device.model;
  if (ctx_.rt.wifi && model != "iPhone" && model != "iPad") ctx_.rt.wifi->startScan();
}

// Both halves count: the window name tells whether another screen has taken over, and the group
// whether this one's drawing still exists. `onConfigured` relies on this for late replies.
bool LinkDeviceScreen::isBuilt() const { return ctx_.g.ventana == ventana::addzelvo && group_.alive(); }

// A failed insert is logged and nothing more: no result goes back, so the caller carries on with
// registering and selecting the user.
void LinkDeviceScreen::saveHome(const std::string& user, const std::string& password, const std::string& currentNetwork,
                                const std::string& homeName) {
  if (auto saved = ctx_.store.insertHome(user, password, currentNetwork, homeName); !saved)
    ctx_.log.info_con("La vivienda no se ha podido guardar: " + saved.reason(), 3);
}

// Cancels the name request, the name check and the animation together. A view change that left one
// running would have it draw into, or count against, the next view.
void LinkDeviceScreen::cancelTimers() {
  esperando_recibir_redes_wifi_.cancel();
  esperando_mostrar_redes_wifis_.cancel();
  t_mover_linea_.cancel();
}

void LinkDeviceScreen::removeFields() {
  // The native fields float above the scene: each goes on its own.
  for (rt::TextField& f : ipFields_) f.remove();
  wifiPasswordField_.remove();
  zoneField_.remove();
}

// Resets the state of the flow as well as the drawing. The objects are removed from the inner ones
// outwards, with `group_`, the parent of the others, last.
void LinkDeviceScreen::borrarescenaprincipal() {
  listShown_ = 0;
  cargando_redes_ = 0;
  ssid_select_.clear();
  cancelTimers();
  removeFields();
  for (rt::Obj* o : {&statusLine_, &statusGroup_, &addressGroup_, &waitingText_, &form_, &list_, &animation_,
                     &instructions_, &firstConnection_, &blocks_, &subtitle_, &group_})
    o->remove();
  ctx_.notices.markNoneShown();
  ctx_.accessPoint.forgetNetworks();
}

void LinkDeviceScreen::escenaprincipal() {
  // A build over a screen still built starts from nothing: no timer or field of
  // the earlier view goes on.
  cancelTimers();
  removeFields();
  ctx_.nav.setCurrent(ventana::addzelvo);
  listShown_ = 0;
  // The count of failed checks restarts here and not in the flow itself. Since the back arrow
  // rebuilds the entry view, a new attempt gets its full `kChecks`.
  buscando_redes_ = 0;

  rt::Scene& scene = ctx_.rt.scene;
  group_.remove();
  group_ = scene.group(scene.root());
  // Drawn first, so it lies beneath the rest; touching the background puts the keyboard away.
  scene.image(group_, "images/color_fondo.png", 0, 0, 720, 1280).onTouch([this](const rt::TouchEvent&) {
    ctx_.rt.fields.dismissKeyboard();
    return true;
  });
  centredText(scene, group_, rt::TextDesc{"Enlazar Dispositivos", rt::kAppFont, 40, 0, 100, palette::kPrimaryDark},
              360);
  subtitle_ = centredText(
      scene, group_,
      rt::TextDesc{"Indique el Estado de su dispositivo", rt::kAppFont, 28, 0, kSubtitleY, palette::kTextMuted}, 360);

  blocks_ = scene.group(group_);
  float y = kFirstBlockY;
  drawBlock(y, "Primera Conexion", {"Dispositivos sin", "Conexion a Internet"},
            {"Nos permite inicializar el Zelvo por ", "primera vez y enlazarlo al Telefono"},
            "images/pantalla_sin_conexion.png", &LinkDeviceScreen::bloqueintroducirdatoswifi);
  y += kBlockH + kBlockGap;
  drawBlock(y, "Dispositivo Inicializado", {"Dispositivos con", "Conexion a Internet"},
            {"Nos permite enlazar nuevos telefonos", "o dispositivos al Zelvo"}, "images/pantalla_con_conexion.png",
            &LinkDeviceScreen::bloqueintroducirip);
  y += kBlockH + kBlockGap;
  drawBlock(y, "Añadir Nueva Vivienda", {"Añadir dispositivos inicializados", "mediante usario y contraseña"},
            {"Nos permite añadir nuevas viviendas", "ofreciendo el control de Zelvos", "de diferentes viviendas"},
            "images/addvivienda.png", &LinkDeviceScreen::nuevavivienda);

  // The bar and then any notice come last, so that the freshly built group does not cover them.
  ctx_.bar.escenaprincipal();
  ctx_.notices.bringToFront();
}

// Draws one entry block and binds its touch to a member function of this screen. `desc` has
// exactly two lines, while `small` may vary: three lines fall at y + 174, y + 199 and y + 224,
// still inside the block's 262.
void LinkDeviceScreen::drawBlock(float y, const std::string& heading, const std::array<std::string, 2>& desc,
                                 const std::vector<std::string>& small, const std::string& picture,
                                 bool (LinkDeviceScreen::*handler)(const rt::TouchEvent&)) {
  rt::Scene& scene = ctx_.rt.scene;
  // Every text and the picture belong to the block's group, which takes the touch.
  rt::Obj b = scene.group(blocks_);
  scene.roundedRect(b, kBlockX, y, kBlockW, kBlockH, 26).fill(palette::kPanel).stroke(palette::kPanelBorder, 2);
  rt::TextDesc head{heading, rt::kSystemBoldFont, 34, 0, y + 22, palette::kPrimaryDark};
  // A long heading shrinks from 34 towards 24 to fit 568 points (648 - 80), instead of running
  // over the panel's edge.
  head.size = sizeThatFits(scene.metrics(), head.font.c_str(), head.size, 24, heading, kBlockW - 80);
  centredText(scene, b, head, 360);
  scene.rect(b, kBlockX + 24, y + 78, kBlockW - 48, 2).fill(palette::kLine);
  // A short, thicker bar centred on the thin rule: it covers y + 76 to y + 82, around the rule's y
  // + 78 to y + 80.
  scene.roundedRect(b, 360 - 40, y + 76, 80, 6, 3).fill(palette::kPrimary);
  for (size_t i = 0; i < desc.size(); ++i)
    fitText(scene, b, rt::TextDesc{desc[i], rt::kAppFont, 28, kTextX, y + 98 + 34 * float(i), palette::kText}, kTextW,
            20);
  for (size_t i = 0; i < small.size(); ++i)
    fitText(scene, b, rt::TextDesc{small[i], rt::kAppFont, 21, kTextX, y + 174 + 25 * float(i), palette::kTextMuted},
            kTextW, 16);
  // The picture starts at x 36 + 648 - 150 - 22 = 512. The texts end at 64 + 420 = 484 at most,
  // which leaves 28 points between them.
  scene.image(b, picture, kBlockX + kBlockW - kPictureSize - 22, y + 94, kPictureSize, kPictureSize);
  b.onTouch([this, handler](const rt::TouchEvent& e) { return (this->*handler)(e); });
}

bool LinkDeviceScreen::nuevavivienda(const rt::TouchEvent& e) {
  if (!ctx_.state.acceptTouch(e, kBlockDelayMs)) return true;
  // The section is selected before the other screen opens, so the choice is already in the shared
  // state when that screen is built.
  ctx_.state.selectHomeSection(HomeSection::anadir);
  borrarescenaprincipal();
  ctx_.nav.open(ventana::usuarios);
  return true;
}

// Sizes each line by itself, from 25 down to 16, to fit 664 points, so neighbouring lines can
// differ in size. The step stays 34 whatever the size: lines from 188 fall at 188, 222 and 256.
void LinkDeviceScreen::showLines(rt::Obj group, const std::vector<std::string>& lines, float top) {
  rt::Scene& scene = ctx_.rt.scene;
  for (size_t i = 0; i < lines.size(); ++i) {
    rt::TextDesc desc{lines[i], rt::kAppFont, 25, 0, top + kLineStep * float(i), palette::kText};
    desc.size = sizeThatFits(scene.metrics(), desc.font.c_str(), desc.size, 16, desc.text, 664);
    centredText(scene, group, desc, 360);
  }
}

// Needs `instructions_` to exist, because the cases that require help from the user write their
// text there. The connection is only requested: the flow does not wait for it, and the polling
// that follows finds out whether the device answers.
void LinkDeviceScreen::platformStep() {
  const std::string& model = ctx_.rt.device.model;
  rt::Wifi* wifi = ctx_.rt.wifi;
  if (!wifi || model == "iPhone" || model == "iPad") {
    // No Wi-Fi manager: the user joins "ZELVO" by hand.
    showLines(instructions_, {linking::kInstructions.begin(), linking::kInstructions.end()}, kInstructionsY);
    return;
  }
  // There are three answers, not two: an empty optional equals neither true nor false, so an
  // unknown state reaches the last branch, which just tries to connect.
  const std::optional<bool> on = wifi->isOn();
  if (on == true) {
    ctx_.log.info_con("Wifi encendida", 3);
    const std::string currentNetwork = wifi->currentNetwork();
    // Android reports the network name between double quotes, so the first and last characters are
    // dropped: a reported name of 6 characters, quotes included, gives the inner 4. The length
    // test keeps `size() - 2` from wrapping round on an empty or one-character name.
    const std::string homeName = currentNetwork.size() >= 2 ? currentNetwork.substr(1, currentNetwork.size() - 2) : "";
    // Already being on the set-up network needs no new connection.
    if (homeName != kSetupNetwork) wifi->connect(kSetupNetwork);
  } else if (on == false) {
    showLines(instructions_, {linking::kWifiOff.begin(), linking::kWifiOff.end()}, kInstructionsY);
    wifi->switchOn();
    wifi->connect(kSetupNetwork);
  } else {
    wifi->connect(kSetupNetwork);
  }
}

// Draws the back arrow; the going back itself happens in its touch handler. The arrow belongs to
// `firstConnection_`, so it stays available while the list, the give-up text or the data form
// replace one another.
void LinkDeviceScreen::goBack() {
  ctx_.rt.scene.image(firstConnection_, "images/back.png", 640, 20, 60, 60).onTouch([this](const rt::TouchEvent& e) {
    if (!ctx_.state.acceptTouch(e, kButtonDelayMs)) return true;
    ctx_.accessPoint.forgetNetworks();
    ctx_.notices.markNoneShown();
    t_mover_linea_.cancel();
    backToStart();
    return true;
  });
}

// The tear-down must come first: it clears `cargando_redes_` and the chosen network, which
// `escenaprincipal` leaves alone.
void LinkDeviceScreen::backToStart() {
  borrarescenaprincipal();
  escenaprincipal();
}

bool LinkDeviceScreen::bloqueintroducirdatoswifi(const rt::TouchEvent& e) {
  // 1.
  if (!ctx_.state.acceptTouch(e, kBlockDelayMs, TouchPhase::Began)) return true;
  // Asked for before `platformStep`, which reads the Wi-Fi state and the current network name.
  if (ctx_.rt.wifi) ctx_.rt.wifi->requestPermission("android.permission.ACCESS_WIFI_STATE");
  ssid_select_.clear();
  wifiPasswordField_.remove();
  zoneField_.remove();
  subtitle_.remove();
  // A flow started again replaces its timers.
  cancelTimers();
  rt::Scene& scene = ctx_.rt.scene;
  // Above what was drawn on the canvas root since the build (the start texts).
  group_.toFront();
  firstConnection_.remove();
  firstConnection_ = scene.group(group_);
  instructions_ = scene.group(firstConnection_);
  // 2.
  platformStep();
  // 3.
  ctx_.bar.borrarescenaprincipal();
  // The blocks go once the flow has its own group. The bar was taken away just before;
  // `escenaprincipal` draws both again when the user goes back.
  blocks_.remove();
  goBack();
  // 4.
  ctx_.accessPoint.solicitar_recibir_wifis([this] { esperando_recibir_redes_wifi_.cancel(); });
  // The first check runs at once and counts as an attempt. Names already in the shared state bring
  // up the list straight away; otherwise the check sets `cargando_redes_`, so the `moveLine` call
  // below already draws the pictures.
  if (listShown_ == 0) checkNetworks();
  // 5. A list shown at once needs no timers.
  if (listShown_ != 0) return true;
  // Requesting and checking run apart: the request's callback stops only this timer, while the
  // check timer goes on until it finds the names in the shared state or gives up.
  esperando_recibir_redes_wifi_ = ctx_.rt.timers.every(kNetworksRequestMs, [this] {
    ctx_.accessPoint.solicitar_recibir_wifis([this] { esperando_recibir_redes_wifi_.cancel(); });
  });
  esperando_mostrar_redes_wifis_ = ctx_.rt.timers.every(kNetworksCheckMs, [this] { checkNetworks(); });
  t_mover_linea_ = ctx_.rt.timers.every(kAnimationMs, [this] { moveLine(); });
  moveLine();
  return true;
}

// Rebuilds the whole animation group on each tick, so nothing from the previous frame remains.
void LinkDeviceScreen::moveLine() {
  rt::Scene& scene = ctx_.rt.scene;
  animation_.remove();
  animation_ = scene.group(group_);
  centredText(scene, animation_,
              rt::TextDesc{" Intentando Contactar con el Dispositivo....", rt::kAppFont, 28, 0, kAnimationY,
                           palette::kPrimaryDark},
              360);
  // Without a failed check in this flow there is just the text. That is also the case after
  // sending the form if the list came up on the first check.
  if (cargando_redes_ != 1) return;
  const float top = kAnimationY + 60;
  scene.image(animation_, "images/router.png", 60, top, kPictureSize, kPictureSize);
  scene.image(animation_, "images/wifi.png", 720 - 60 - kPictureSize, top, kPictureSize, kPictureSize);
  // The picture follows the clock, not a tick count: 12340 ms gives 1234, even, the left one;
  // 12350 ms gives 1235, odd, the right one. Ticks an even number of centiseconds apart show the
  // same picture.
  const int64_t centiseconds = std::llround(double(ctx_.rt.clock.now()) / 10.0);
  scene.image(animation_, centiseconds % 2 == 0 ? "images/mov_izq.png" : "images/mov_der.png", 230, top + 60, 260, 30);
}

// Ends in one of three ways: names found, so the list is shown; none yet, so the attempt is
// counted; or attempts used up, so the search is given up. The call after `kChecks` failed ones is
// the one that gives up.
void LinkDeviceScreen::checkNetworks() {
  bool hasNames = false;
  // Entries of `redes_wifi` may be empty, so the presence of entries is not enough: at least one
  // must hold a name.
  for (const std::string& n : ctx_.g.redes_wifi) hasNames = hasNames || !n.empty();
  if (hasNames && listShown_ == 0) {
    showList();
  } else if (buscando_redes_ < kChecks) {
    ++buscando_redes_;
    cargando_redes_ = 1;
    ctx_.log.info_con(
        "Buscando redes wifi: intento " + std::to_string(buscando_redes_) + " de " + std::to_string(kChecks), 3);
  } else {
    giveUp();
  }
  if (listShown_ != 0) cancelTimers();
}

// Stops the polling for good, so only the back arrow leads to a new attempt. It replaces
// `instructions_` alone and leaves `firstConnection_`, which holds that arrow, in place.
void LinkDeviceScreen::giveUp() {
  cargando_redes_ = 0;
  cancelTimers();
  animation_.remove();
  // The give-up lines above the instructions for joining "ZELVO" by hand.
  instructions_.remove();
  instructions_ = ctx_.rt.scene.group(firstConnection_);
  std::vector<std::string> lines(linking::kNoConnection.begin(), linking::kNoConnection.end());
  showLines(instructions_, lines, kAnimationY);
  // Starts at 336 + 68 + 40 = 444: two line steps for the give-up text, and a gap.
  showLines(instructions_, {linking::kInstructions.begin(), linking::kInstructions.end()},
            kAnimationY + 2 * kLineStep + 40);
  ctx_.log.info_con("No se encuentran redes wifi del dispositivo", 3);
}

// Setting `listShown_` first marks the search as finished: `checkNetworks` will not build a second
// list, and the flow's start sees that it needs no timers.
void LinkDeviceScreen::showList() {
  listShown_ = 1;
  cancelTimers();
  animation_.remove();
  rt::Scene& scene = ctx_.rt.scene;
  list_ = scene.group(group_);
  showLines(list_, {" Selecciona una de la redes wifis encontradas", " a la cual se conectara el dispositivo:"},
            kListY);
  size_t shown = 0;
  for (const std::string& name : ctx_.g.redes_wifi) shown += !name.empty();
  // Integer division rounds the rows up: 5 names give (5 + 1) / 2 = 3 rows and a panel 3 * 39 + 36
  // = 153 high.
  const float rows = float((shown + 1) / 2);
  scene.roundedRect(list_, 30, kNamesY - 20, 660, rows * kRowPitch + 36, 24)
      .fill(palette::kPanel)
      .stroke(palette::kPanelBorder, 2);
  size_t k = 0;
  for (const std::string& name : ctx_.g.redes_wifi) {
    if (name.empty()) continue;
    // `k` counts only the names drawn, so empty entries leave no holes. The fourth name has k = 3:
    // right column, second row, at x 370 and y 469.
    const float x = kColumnX[k % 2], y = kNamesY + kRowPitch * float(k / 2);
    ++k;
    rt::Obj g = scene.group(list_);
    scene.roundedRect(g, x, y, kChipW, kChipH, 12).fill(palette::kPrimarySoft).stroke(palette::kPanelBorder, 1);
    // The cut affects only what is drawn. The touch handler captures the whole `name`, so the
    // device is sent the full network name.
    rt::Obj t = scene.text(g, rt::TextDesc{cutToFit(scene.metrics(), rt::kAppFont, 24, name, kChipW - 24), rt::kAppFont,
                                           24, 0, 0, palette::kPrimaryDark});
    t.pos(x + 12, y + (kChipH - t.height()) / 2);
    g.onTouch([this, name](const rt::TouchEvent& e) {
      if (!ctx_.state.acceptTouch(e, kNetworkDelayMs)) return true;
      chooseNetwork(name);
      return true;
    });
  }
}

// `name` refers to the string held by the touched chip's handler, so it is copied before the list
// that owns that handler is removed.
void LinkDeviceScreen::chooseNetwork(const std::string& name) {
  ssid_select_ = name;
  list_.remove();
  instructions_.remove();
  cancelTimers();
  introduccion_datos();
}

// Returns the group so that the caller can attach the touch to artwork and label together. The
// label is centred on the 54-point face, not on the 59-point image: one 34 high starts 10 below
// `y`.
rt::Obj LinkDeviceScreen::button(rt::Obj parent, float x, float y, const std::string& label) {
  rt::Scene& scene = ctx_.rt.scene;
  rt::Obj g = scene.group(parent);
  scene.image(g, "images/boton_vacio.png", x, y, kButtonW, kButtonH);
  rt::Obj t = scene.text(g, rt::TextDesc{label, rt::kAppFont, 30, 0, 0, palette::kOnPrimary});
  t.pos(x + (kButtonW - t.width()) / 2, y + (kButtonFace - t.height()) / 2);
  return g;
}

// Builds the form for the network in `ssid_select_`, which must be set beforehand. The panel spans
// y 400 to 730; the fields are placed in canvas coordinates to fall inside it, at 466 and 606.
void LinkDeviceScreen::introduccion_datos() {
  rt::Scene& scene = ctx_.rt.scene;
  group_.toFront();
  form_.remove();
  form_ = scene.group(group_);
  const float top = 200;
  headingWithRules(scene, form_, " Enviamos datos Wifi al Dispositivo", 32, top, 18, 76);
  showLines(form_,
            {" La red wifi seleccionada es:  " + ssid_select_, " Complete los siguientes datos para la activacion"},
            top + 106);

  scene.roundedRect(form_, 40, top + 200, 640, 330, 26).fill(palette::kPanel).stroke(palette::kPanelBorder, 2);
  scene.text(form_, rt::TextDesc{"Contraseña:", rt::kAppFont, 28, 70, top + 224, palette::kTextMuted});
  rt::FieldDesc pass{.x = 70, .y = top + 266, .w = 580, .h = 64, .kind = rt::FieldKind::Secure};
  // Starts from the password kept in `datos`, or empty when there is none.
  pass.text = ctx_.datos.newpasscasa.value_or("");
  wifiPasswordField_ = ctx_.rt.fields.create(pass);
  scene.text(form_, rt::TextDesc{"Zona:", rt::kAppFont, 28, 70, top + 364, palette::kTextMuted});
  zoneField_ = ctx_.rt.fields.create(rt::FieldDesc{.x = 70, .y = top + 406, .w = 580, .h = 64});

  button(form_, 360 - kButtonW / 2, top + 570, "Enviar").onTouch([this](const rt::TouchEvent& e) {
    return enviodatoswifi(e);
  });
}

// Checks everything before sending anything: a refused form leaves its fields and `ssid_select_`
// untouched, so the user can correct and send again.
bool LinkDeviceScreen::enviodatoswifi(const rt::TouchEvent& e) {
  if (!ctx_.state.acceptTouch(e, kButtonDelayMs)) return true;
  const std::string password = wifiPasswordField_.text();
  const std::string zona = zoneField_.text();
  ctx_.rt.fields.dismissKeyboard();
  // 1. The form stays as it was, the chosen network and what was typed, under
  // the notice.
  if (password.empty() || zona.empty()) {
    ctx_.notices.aviso(linking::dataIncomplete());
    return true;
  }
  // The device keeps 25 bytes of each: a longer name or password would be cut
  // and could never join the network.
  if (ssid_select_.size() > linking::kMaxSsidBytes) {
    ctx_.notices.aviso(linking::networkTooLong());
    return true;
  }
  // `size()` counts bytes, not characters: 13 times "ñ" is 26 bytes in UTF-8, and so too long for
  // a limit of 25.
  if (password.size() > linking::kMaxPasswordBytes) {
    ctx_.notices.aviso(linking::passwordTooLong());
    return true;
  }
  // 2.
  ctx_.notices.markNoneShown();
  // To the set-up address (192.168.4.1 unless set otherwise).
  ctx_.accessPoint.setHomeNetwork(ssid_select_, password, utf8Cut(zona, linking::kMaxZoneBytes));
  form_.remove();
  rt::Scene& scene = ctx_.rt.scene;
  waitingText_.remove();
  // More than a text for the user: `onConfigured` takes its being alive as the sign that this view
  // still waits, so it is created before the request starts.
  waitingText_ = centredText(
      scene, group_, rt::TextDesc{"Esperando Datos....", rt::kAppFont, 30, 0, kWaitingY, palette::kPrimaryDark}, 360);
  t_mover_linea_ = ctx_.rt.timers.every(kAnimationMs, [this] { moveLine(); });
  moveLine();
  iniciarzelvoipwifi();
  wifiPasswordField_.remove();
  zoneField_.remove();
  return true;
}

// Swaps the blocks for the address form. The subtitle stays here, unlike in the first-connection
// flow, and the back button is drawn inside the form's own group.
bool LinkDeviceScreen::bloqueintroducirip(const rt::TouchEvent& e) {
  // 1.
  if (!ctx_.state.acceptTouch(e, kBlockDelayMs, TouchPhase::Began)) return true;
  blocks_.remove();
  rt::Scene& scene = ctx_.rt.scene;
  group_.toFront();
  addressGroup_.remove();
  addressGroup_ = scene.group(group_);
  // 2.
  showLines(
      addressGroup_,
      {"Para enlazar un Zelvo ya iniciado y funcionando", "debemos introducir la direccion IP, que tiene asignada",
       "y que muestra en pantalla Zelvo. ", "Seran 4 bloques de (max) 3 numeros "},
      230);
  const float top = 420;
  headingWithRules(scene, addressGroup_, "Introducimos la direccion IP actual ", 30, top, 16, 70);
  // 3.
  const char* initialValues[4] = {"192", "168", "0", ""};
  constexpr float kFieldW = 128, kFieldH = 72, kStep = 160, kFirstX = 48;
  for (size_t i = 0; i < ipFields_.size(); ++i) {
    const float x = kFirstX + kStep * float(i);
    // The fields start at x 48, 208, 368 and 528. The 32 points between two of them hold the dot,
    // which the last field does not get.
    ipFields_[i] = ctx_.rt.fields.create(rt::FieldDesc{.x = x,
                                                       .y = top + 110,
                                                       .w = kFieldW,
                                                       .h = kFieldH,
                                                       .kind = rt::FieldKind::Numeric,
                                                       .text = initialValues[i],
                                                       .fontSize = 34});
    if (i + 1 < ipFields_.size())
      scene.text(addressGroup_,
                 rt::TextDesc{".", rt::kSystemBoldFont, 44, x + kFieldW + 10, top + 120, palette::kPrimaryDark});
  }
  // 4.
  button(addressGroup_, 110, top + 230, "Atras").onTouch([this](const rt::TouchEvent& e) {
    if (!ctx_.state.acceptTouch(e, kButtonDelayMs)) return true;
    // 5.
    ctx_.notices.markNoneShown();
    backToStart();
    return true;
  });
  button(addressGroup_, 720 - 110 - kButtonW, top + 230, "Enviar").onTouch([this](const rt::TouchEvent& e) {
    return sendIp(e);
  });
  // `group_.toFront()` raised this screen's drawing, so the bar and any notice are put above it
  // again.
  ctx_.bar.escenaprincipal();
  ctx_.notices.bringToFront();
  return true;
}

bool LinkDeviceScreen::sendIp(const rt::TouchEvent& e) {
  // This check is paired with `markTouch` at the end, so a press that stops at the invalid-address
  // notice is not marked as a handled touch.
  if (!waitedOver(ctx_.g, e, kButtonDelayMs)) return true;
  // 6.
  ctx_.notices.markNoneShown();
  ctx_.rt.fields.dismissKeyboard();
  std::string ip;
  for (size_t i = 0; i < ipFields_.size(); ++i) {
    const std::string part = ipFields_[i].text();
    // The numeric keyboard gives digits only; anything else would change the
    // address the request goes to.
    if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos) {
      ctx_.notices.aviso(linking::invalidIp());
      return true;
    }
    ip += (i ? "." : "") + part;
  }
  ctx_.accessPoint.setDeviceAddress(ip);
  rt::Scene& scene = ctx_.rt.scene;
  statusGroup_.remove();
  // Like the waiting text of the other flow, this group being alive tells `onConfigured` that the
  // view is still waiting.
  statusGroup_ = scene.group(group_);
  centredText(scene, statusGroup_,
              rt::TextDesc{" Contactando con el dispositivo...", rt::kAppFont, 26, 0, 740, palette::kTextMuted}, 360);
  iniciarzelvoipwifi();
  ctx_.state.markTouch(e);
  return true;
}

// Common last step of both flows; the address or the network data must already be set. The
// callback holds `this`, so the screen object has to exist when the reply comes, even if its
// drawing is gone.
void LinkDeviceScreen::iniciarzelvoipwifi() {
  ctx_.accessPoint.iniciarzelvoipwifi([this](const ConfigOutcome& out) { onConfigured(out); });
}

void LinkDeviceScreen::showStatusLine(const std::string& text) {
  rt::Scene& scene = ctx_.rt.scene;
  statusLine_.remove();
  rt::TextDesc desc{text, rt::kAppFont, 24, 0, kStatusLineY, palette::kTextMuted};
  desc.size = sizeThatFits(scene.metrics(), desc.font.c_str(), desc.size, 14, desc.text, 664);
  statusLine_ = centredText(scene, group_, desc, 360);
}

// Stores the home and moves on, or reports that no data came. Both screen tests are taken first,
// because the branches below tear down or rebuild the very objects they look at.
void LinkDeviceScreen::onConfigured(const ConfigOutcome& out) {
  // The reply may land after the user left this screen: what belongs to the
  // screen is drawn only while it is built.
  const bool onScreen = isBuilt();
  // Still on the view that sent it, waiting ("Esperando Datos...." or the status
  // group of a send by address); the back button or "Atras" took both away.
  const bool waiting = onScreen && (waitingText_.alive() || statusGroup_.alive());
  // 4.
  if (onScreen) showStatusLine(out.statusLine);
  Store& store = ctx_.store;
  const ConfigRecord& r = out.record;
  switch (out.what) {
    case ConfigOutcome::What::NoData:
      // 5. The user learns of it on whatever is on view; only the view that
      // waits for it gives way to the entry view.
      if (waiting) backToStart();
      ctx_.notices.aviso(linking::dataNotReceived());
      break;
    case ConfigOutcome::What::Rejected:
      // 7. The waiting state stays.
      break;
    case ConfigOutcome::What::Accepted:
      if (out.firstTime) {
        // 8, no home was loaded: the proposed account becomes the home "habitual".
        saveHome(r.user, r.password, "1", "habitual");
        store.SQLtoVariables();
        // Only a record flagged "n" is sent for registration. This branch registers with the
        // account that was sent, the other with the account in the record, and the last argument
        // tells the two cases apart.
        if (r.flag == "n")
          ctx_.registration.registerDevice(
              RegistrationDesc{out.sentAccount.user, out.sentAccount.password, r.idzelvo, r.zona, true},
              afterRegistering());
        store.cambio_usuario_seleccionado(r.user);
        // The drawing goes before the start sequence runs, and the notice comes last, so that it
        // is raised after whatever that sequence builds.
        borrarescenaprincipal();
        ctx_.nav.runStart();
        ctx_.notices.aviso(linking::firstUseLink());
      } else {
        // 8, a home was loaded: a second home "apartamento" unless that user is stored.
        saveHome(r.user, r.password, "0", "apartamento");
        if (r.flag == "n")
          ctx_.registration.registerDevice(RegistrationDesc{r.user, r.password, r.idzelvo, r.zona, false},
                                           afterRegistering());
        store.cambio_usuario_seleccionado(r.user);
        // This screen stays below until the next tear-down of all screens; any
        // other screen built meanwhile goes first.
        if (!onScreen) ctx_.bar.limpiarprevia();
        ctx_.nav.close(ventana::usuarios);
        ctx_.nav.open(ventana::principal);
        ctx_.status.datosestado();
        ctx_.notices.aviso(linking::newLink());
      }
      break;
  }
  // 9.
  removeFields();
  statusGroup_.remove();
}

// `&ctx = ctx_` binds to the `Context` itself, not to this screen's member, so the callback needs
// the context to live on but not the screen.
std::function<void()> LinkDeviceScreen::afterRegistering() {
  // The registration outlives this screen: its success reaches the app through
  // the context, whatever screen is built then.
  return [&ctx = ctx_] {
    ctx.nav.close(ventana::addzelvo);
    ctx.nav.runStart();
    ctx.notices.aviso(linking::deviceRegistered());
  };
}

}  // namespace zelvo
