#pragma once
// The composition root: one `App` owns the shared state, holds the runtime, and
// owns every subsystem and screen. It hands each part only what it uses (the core,
// the screens' context) and maps each `ventana` name to its screen; nothing is a
// mutable static, so a test can build as many apps as it likes. Only this folder
// includes this header.
#include <memory>
#include <string>
#include <string_view>

#include "core/AppSettings.h"
#include "core/Core.h"
#include "core/Datos.h"
#include "core/DeviceTable.h"
#include "core/Log.h"
#include "core/Navigation.h"
#include "core/SharedState.h"
#include "runtime/Runtime.h"
#include "service/DeviceSettings.h"
#include "shell/Context.h"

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
class Programmes;
class AccessPoint;
class Registration;
class Statistics;
class PushTopics;
class Screen;
class DeviceScreen;
class ThermostatScreen;
class BlindsScreen;
class MeterScreen;
class LinkDeviceScreen;
class SettingsScreen;
class ProgrammingScreen;
class HomesScreen;
class StatisticsScreen;
struct DeviceScreenState;

class App : private Navigation {
 public:
  App(rt::Runtime& runtime, AppSettings settings = {});
  ~App() override;
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Start-up: canvas, state, push, preferences, modules, tear-downs, handler, then
  // the start sequence.
  void start();

  // The screen built under a `ventana` name, or nullptr.
  Screen* screen(std::string_view ventana);
  // The screen of a device type.
  DeviceScreen& deviceScreen(DeviceKind kind);

  rt::Runtime& rt;
  AppSettings settings;
  Datos datos;
  Globals g;
  Log log;
  Core core{rt, settings, datos, g, log};
  SharedState state{datos, g, log};
  DeviceSettings deviceSettings{core};

  std::unique_ptr<Notices> notices;
  std::unique_ptr<Store> store;
  std::unique_ptr<Commands> commands;
  std::unique_ptr<Status> status;
  std::unique_ptr<Messages> messages;
  std::unique_ptr<Discovery> discovery;
  std::unique_ptr<Consumption> consumption;
  std::unique_ptr<Programmes> programmes;
  std::unique_ptr<AccessPoint> accessPoint;
  std::unique_ptr<Registration> registration;
  std::unique_ptr<Statistics> statistics;
  std::unique_ptr<PushTopics> pushTopics;
  std::unique_ptr<BottomBar> funcionesbotonesinferiores;
  Context ctx;
  std::unique_ptr<DeviceScreenState> device;  // what the three device screens share

  std::unique_ptr<StartSequence> funcionesmain;
  std::unique_ptr<ThermostatScreen> funcionesprin;
  std::unique_ptr<BlindsScreen> funcionespersi;
  std::unique_ptr<MeterScreen> funcionesmedidor;
  std::unique_ptr<LinkDeviceScreen> funcionesaddzelvo;
  std::unique_ptr<SettingsScreen> funcionesajustes;
  std::unique_ptr<ProgrammingScreen> funcioneszelvo;
  std::unique_ptr<HomesScreen> funcionesusuarios;
  std::unique_ptr<StatisticsScreen> funcionesestadisticas;

 private:
  void open(std::string_view ventana) override;
  void close(std::string_view ventana) override;
  void closeAll() override;
  void loadModule(std::string_view ventana) override;
  void runStart() override;
  void setCurrent(std::string_view ventana) override { g.ventana = std::string(ventana); }
};

}  // namespace zelvo
