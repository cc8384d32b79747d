#include "app/App.h"

#include "core/DeviceTable.h"
#include "core/Notices.h"
#include "core/Ventana.h"
#include "screens/device/BlindsScreen.h"
#include "screens/device/DeviceScreenState.h"
#include "screens/device/MeterScreen.h"
#include "screens/device/ThermostatScreen.h"
#include "screens/homes/HomesScreen.h"
#include "screens/programming/ProgrammingScreen.h"
#include "screens/provisioning/LinkDeviceScreen.h"
#include "screens/settings/SettingsScreen.h"
#include "screens/statistics/StatisticsScreen.h"
#include "service/AccessPoint.h"
#include "service/Commands.h"
#include "service/Consumption.h"
#include "service/Discovery.h"
#include "service/Messages.h"
#include "service/Programmes.h"
#include "service/PushTopics.h"
#include "service/Registration.h"
#include "service/Statistics.h"
#include "service/Status.h"
#include "shell/BottomBar.h"
#include "shell/StartSequence.h"
#include "store/Store.h"

namespace zelvo {

// The members are made in their declared order; `ctx` refers to the bar made just
// before it, and the bar keeps a reference to `ctx` that it uses only once built.
App::App(rt::Runtime& runtime, AppSettings s)
    : rt(runtime),
      settings(std::move(s)),
      log(runtime.console, runtime.clock, g),
      notices(std::make_unique<Notices>(core)),
      store(std::make_unique<Store>(core)),
      commands(std::make_unique<Commands>(core, *notices)),
      status(std::make_unique<Status>(core)),
      messages(std::make_unique<Messages>(core, *notices)),
      discovery(std::make_unique<Discovery>(core, *notices)),
      consumption(std::make_unique<Consumption>(core, *notices)),
      programmes(std::make_unique<Programmes>(core, *notices, *commands)),
      accessPoint(std::make_unique<AccessPoint>(core)),
      registration(std::make_unique<Registration>(core, *notices)),
      statistics(std::make_unique<Statistics>(core)),
      pushTopics(std::make_unique<PushTopics>(core)),
      funcionesbotonesinferiores(std::make_unique<BottomBar>(ctx)),
      ctx{core,
          state,
          *notices,
          *store,
          *commands,
          *status,
          *messages,
          *discovery,
          *consumption,
          *this,
          *funcionesbotonesinferiores,
          *programmes,
          *accessPoint,
          *registration,
          *statistics,
          *pushTopics,
          deviceSettings},
      device(std::make_unique<DeviceScreenState>()) {
  funcionesmain = std::make_unique<StartSequence>(ctx);
  funcionesprin = std::make_unique<ThermostatScreen>(ctx, *device);
  funcionespersi = std::make_unique<BlindsScreen>(ctx, *device);
  funcionesmedidor = std::make_unique<MeterScreen>(ctx, *device);
  funcionesaddzelvo = std::make_unique<LinkDeviceScreen>(ctx);
  funcionesajustes = std::make_unique<SettingsScreen>(ctx);
  funcioneszelvo = std::make_unique<ProgrammingScreen>(ctx);
  funcionesusuarios = std::make_unique<HomesScreen>(ctx);
  funcionesestadisticas = std::make_unique<StatisticsScreen>(ctx);

  // Replies that move the user on go to the screens of their device type.
  status->setListener([this](const StatusEvent& e) { deviceScreen(e.kind).onStatus(e); });
  discovery->setOnNoHome([this] { open(ventana::addzelvo); });
}

App::~App() {
  // Open requests hold completions into this app: drop them before it goes.
  rt.http.cancelAll();
}

void App::start() { funcionesmain->startUp(); }

// The screen class of each device type: the device table's rows are made here.
DeviceScreen& App::deviceScreen(DeviceKind kind) {
  switch (kind) {
    case DeviceKind::Thermostat:
      return *funcionesprin;
    case DeviceKind::Blinds:
      return *funcionespersi;
    case DeviceKind::Meter:
      return *funcionesmedidor;
  }
  return *funcionesprin;  // not reached: every kind has its screen
}

// The one table from `ventana` name to screen.
Screen* App::screen(std::string_view ventana) {
  if (const DeviceType* t = deviceTypeOfScreen(ventana)) return &deviceScreen(t->kind);
  if (ventana == ventana::addzelvo) return funcionesaddzelvo.get();
  if (ventana == ventana::ajustes) return funcionesajustes.get();
  if (ventana == ventana::zelvo) return funcioneszelvo.get();
  if (ventana == ventana::usuarios) return funcionesusuarios.get();
  if (ventana == ventana::estadisticas) return funcionesestadisticas.get();
  return nullptr;
}

void App::open(std::string_view ventana) {
  if (Screen* s = screen(ventana)) s->escenaprincipal();
}

void App::close(std::string_view ventana) {
  if (Screen* s = screen(ventana)) s->borrarescenaprincipal();
}

void App::closeAll() {
  for (std::string_view v : ventana::all) close(v);
}

void App::loadModule(std::string_view ventana) {
  if (Screen* s = screen(ventana)) s->loadModule();
}

void App::runStart() { funcionesmain->escenaprincipal(); }

}  // namespace zelvo
