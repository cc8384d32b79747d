#pragma once
// One `App` owns the shared state, holds the runtime, and owns every subsystem and
// screen. Subsystems reach each other through it, by the operations they name;
// nothing is a mutable static, so a test can build as many apps as it likes.
#include <memory>
#include <string>

#include "runtime/Runtime.h"
#include "shell/Datos.h"
#include "shell/Log.h"

namespace zelvo {

class Notices;
class BottomBar;
class StartSequence;
class Store;
class Commands;
class Status;
class Messages;
class Discovery;
class Consumption;
class Screen;
class ThermostatScreen;
class BlindsScreen;
class MeterScreen;
class LinkDeviceScreen;
class SettingsScreen;
class ProgrammingScreen;
class HomesScreen;
class StatisticsScreen;
struct DeviceScreenState;

struct AppSettings {
  std::string serviceUrl = "https://127.0.0.1:8443";  // HTTPS base of the cloud service
  std::string graphUrl = "http://127.0.0.1:8080";     // plain-HTTP base of the graph pages
  std::string apAddress = "192.168.4.1";              // a device in set-up mode
};

class App {
 public:
  App(rt::Runtime& runtime, AppSettings settings = {});
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Start-up: canvas, state, push, preferences, modules, tear-downs, handler, then
  // the start sequence.
  void start();

  // The screen built under a `ventana` name, or nullptr.
  Screen* screen(const std::string& ventana);

  rt::Runtime& rt;
  AppSettings settings;
  Datos datos;
  Globals g;
  Log log;

  std::unique_ptr<Notices> notices;
  std::unique_ptr<Store> store;
  std::unique_ptr<Commands> commands;
  std::unique_ptr<Status> status;
  std::unique_ptr<Messages> messages;
  std::unique_ptr<Discovery> discovery;
  std::unique_ptr<Consumption> consumption;
  std::unique_ptr<DeviceScreenState> device;  // what the three device screens share

  std::unique_ptr<StartSequence> funcionesmain;
  std::unique_ptr<BottomBar> funcionesbotonesinferiores;
  std::unique_ptr<ThermostatScreen> funcionesprin;
  std::unique_ptr<BlindsScreen> funcionespersi;
  std::unique_ptr<MeterScreen> funcionesmedidor;
  std::unique_ptr<LinkDeviceScreen> funcionesaddzelvo;
  std::unique_ptr<SettingsScreen> funcionesajustes;
  std::unique_ptr<ProgrammingScreen> funcioneszelvo;
  std::unique_ptr<HomesScreen> funcionesusuarios;
  std::unique_ptr<StatisticsScreen> funcionesestadisticas;
};

}  // namespace zelvo
