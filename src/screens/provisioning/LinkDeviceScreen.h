#pragma once
// The link-device screen (`funcionesaddzelvo`, ventana "addzelvo"). Its entry view
// offers three blocks: set up a device through its access point (first
// connection: join "ZELVO", wait for the device's network list, choose a network,
// type its password and a zone), link a working device by its address, or add a
// home by its account (the homes screen). Both device flows end in the
// configuration exchange; an accepted reply stores and selects the home and, for a
// newly configured device, starts its registration, which outlives this screen.
// Every field, group and timer is a member, so the tear-down removes them all.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Screen.h"
#include "runtime/Scene.h"
#include "runtime/TextFields.h"
#include "runtime/Timers.h"

namespace zelvo {

struct Context;
struct ConfigOutcome;

class LinkDeviceScreen : public Screen {
 public:
  static constexpr int64_t kNetworksRequestMs = 3500;
  static constexpr int64_t kNetworksCheckMs = 4500;
  static constexpr int64_t kAnimationMs = 1000;
  static constexpr int kChecks = 6;

  explicit LinkDeviceScreen(Context& ctx);
  // Module load: a Wi-Fi scan on phones with a Wi-Fi manager.
  void loadModule() override;
  void escenaprincipal() override;
  void borrarescenaprincipal() override;

  // Touch handlers of the entry view's blocks.
  bool bloqueintroducirdatoswifi(const rt::TouchEvent& e);
  bool bloqueintroducirip(const rt::TouchEvent& e);
  bool nuevavivienda(const rt::TouchEvent& e);
  // The first-connection form for the chosen network, and its send button.
  void introduccion_datos();
  bool enviodatoswifi(const rt::TouchEvent& e);

  int searchingNetworks() const { return buscando_redes_; }
  bool listShown() const { return listShown_ != 0; }

 private:
  void drawBlock(float y, const std::string& heading, const std::array<std::string, 2>& desc,
                 const std::vector<std::string>& small, const std::string& picture,
                 bool (LinkDeviceScreen::*handler)(const rt::TouchEvent&));
  void platformStep();
  void showLines(rt::Obj group, const std::vector<std::string>& lines, float top);
  void goBack();
  void backToStart();
  void cancelTimers();
  void checkNetworks();
  void showList();
  void chooseNetwork(const std::string& name);
  void moveLine();
  void giveUp();
  rt::Obj button(rt::Obj parent, float x, float y, const std::string& label);
  bool sendIp(const rt::TouchEvent& e);
  void iniciarzelvoipwifi();
  void onConfigured(const ConfigOutcome& out);
  // Stores the linked account as a home; a failure is logged (the link goes on).
  void saveHome(const std::string& user, const std::string& password, const std::string& currentNetwork,
                const std::string& homeName);
  std::function<void()> afterRegistering();
  void showStatusLine(const std::string& text);
  void removeFields();
  bool isBuilt() const;

  Context& ctx_;
  int listShown_ = 0;
  int buscando_redes_ = 0;
  int cargando_redes_ = 0;
  std::string ssid_select_;

  rt::Obj group_;  // background and title: the screen's root group
  rt::Obj subtitle_;
  rt::Obj blocks_;           // the three choices
  rt::Obj firstConnection_;  // first connection: back button and instructions
  rt::Obj instructions_;     // inside firstConnection_
  rt::Obj animation_;
  rt::Obj list_;  // the network list and its heading
  rt::Obj form_;
  rt::Obj waitingText_;   // "Esperando Datos...."
  rt::Obj addressGroup_;  // the address-linking group
  rt::Obj statusGroup_;   // status group, made afresh for each send by address
  rt::Obj statusLine_;    // "Datos Recibidos:..."

  std::array<rt::TextField, 4> ipFields_;
  rt::TextField wifiPasswordField_;
  rt::TextField zoneField_;

  rt::Timer esperando_recibir_redes_wifi_;
  rt::Timer esperando_mostrar_redes_wifis_;
  rt::Timer t_mover_linea_;
};

}  // namespace zelvo
