#include "app/App.h"

#include "programming/ProgrammingScreen.h"
#include "provisioning/LinkDeviceScreen.h"
#include "screens/BlindsScreen.h"
#include "screens/DeviceScreenState.h"
#include "screens/MeterScreen.h"
#include "screens/ThermostatScreen.h"
#include "service/Commands.h"
#include "service/Consumption.h"
#include "service/Discovery.h"
#include "service/Messages.h"
#include "service/Status.h"
#include "settings/SettingsScreen.h"
#include "shell/BottomBar.h"
#include "shell/Notices.h"
#include "shell/StartSequence.h"
#include "statistics/StatisticsScreen.h"
#include "store/HomesScreen.h"
#include "store/Store.h"

namespace zelvo {

App::App(rt::Runtime& runtime, AppSettings s)
    : rt(runtime), settings(std::move(s)), log(runtime.console, runtime.clock, g) {
  notices = std::make_unique<Notices>(*this);
  store = std::make_unique<Store>(*this);
  commands = std::make_unique<Commands>(*this);
  status = std::make_unique<Status>(*this);
  messages = std::make_unique<Messages>(*this);
  discovery = std::make_unique<Discovery>(*this);
  consumption = std::make_unique<Consumption>(*this);
  device = std::make_unique<DeviceScreenState>();
  funcionesmain = std::make_unique<StartSequence>(*this);
  funcionesbotonesinferiores = std::make_unique<BottomBar>(*this);
  funcionesprin = std::make_unique<ThermostatScreen>(*this);
  funcionespersi = std::make_unique<BlindsScreen>(*this);
  funcionesmedidor = std::make_unique<MeterScreen>(*this);
  funcionesaddzelvo = std::make_unique<LinkDeviceScreen>(*this);
  funcionesajustes = std::make_unique<SettingsScreen>(*this);
  funcioneszelvo = std::make_unique<ProgrammingScreen>(*this);
  funcionesusuarios = std::make_unique<HomesScreen>(*this);
  funcionesestadisticas = std::make_unique<StatisticsScreen>(*this);
}

App::~App() {
  // Open requests hold completions into this app: drop them before it goes.
  rt.http.cancelAll();
}

void App::start() { funcionesmain->startUp(); }

Screen* App::screen(const std::string& ventana) {
  if (ventana == "principal") return funcionesprin.get();
  if (ventana == "persi") return funcionespersi.get();
  if (ventana == "medidor") return funcionesmedidor.get();
  if (ventana == "addzelvo") return funcionesaddzelvo.get();
  if (ventana == "ajustes") return funcionesajustes.get();
  if (ventana == "zelvo") return funcioneszelvo.get();
  if (ventana == "usuarios") return funcionesusuarios.get();
  if (ventana == "estadisticas") return funcionesestadisticas.get();
  return nullptr;
}

}  // namespace zelvo
