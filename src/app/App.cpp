#include "app/App.h"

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
      ctx{core,        *notices,     *store,        *commands,   *status,
          *messages,   *discovery,   *consumption,  *this,       *funcionesbotonesinferiores,
          *programmes, *accessPoint, *registration, *statistics, *pushTopics},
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
  status->setListener([this](const StatusEvent& e) {
    switch (e.kind) {
      case DeviceKind::Thermostat:
        funcionesprin->alEstado(e);
        break;
      case DeviceKind::Blinds:
        funcionespersi->alEstado(e);
        break;
      case DeviceKind::Meter:
        funcionesmedidor->alEstado(e);
        break;
    }
  });
  discovery->setSinVivienda([this] { abrir(ventana::addzelvo); });
}

App::~App() {
  // Open requests hold completions into this app: drop them before it goes.
  rt.http.cancelAll();
}

void App::start() { funcionesmain->startUp(); }

// The one table from `ventana` name to screen.
Screen* App::screen(std::string_view ventana) {
  if (ventana == ventana::principal) return funcionesprin.get();
  if (ventana == ventana::persi) return funcionespersi.get();
  if (ventana == ventana::medidor) return funcionesmedidor.get();
  if (ventana == ventana::addzelvo) return funcionesaddzelvo.get();
  if (ventana == ventana::ajustes) return funcionesajustes.get();
  if (ventana == ventana::zelvo) return funcioneszelvo.get();
  if (ventana == ventana::usuarios) return funcionesusuarios.get();
  if (ventana == ventana::estadisticas) return funcionesestadisticas.get();
  return nullptr;
}

void App::abrir(std::string_view ventana) {
  if (Screen* s = screen(ventana)) s->escenaprincipal();
}

void App::cerrar(std::string_view ventana) {
  if (Screen* s = screen(ventana)) s->borrarescenaprincipal();
}

void App::cerrarTodas() {
  for (std::string_view v : ventana::todas) cerrar(v);
}

void App::cargarModulo(std::string_view ventana) {
  if (Screen* s = screen(ventana)) s->cargarModulo();
}

void App::iniciar() { funcionesmain->escenaprincipal(); }

}  // namespace zelvo
