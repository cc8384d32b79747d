// Headless screenshots of the three device screens with the real fonts and
// artwork, for a person to look at when their layout changes. The PNGs go to
// $ZELVO_SCREENSHOT_DIR, or to "screenshots" beside the build's assets.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "core/Notices.h"
#include "runtime/sdl/Bitmap.h"
#include "screens/device/DeviceScreenFixture.h"
#include "service/Cloud.h"
#include "shell/BottomBar.h"
#include "support/Golden.h"
#include "support/SdlBackend.h"

namespace zelvo::test {
namespace {

struct DeviceScreenshotsTest : SdlBackend, DeviceScreenTest {
  DeviceScreenshotsTest() : DeviceScreenTest(options()) {
    // A home with the three kinds: the bar shows its position dots.
    g().tipo_dispositivo = {"ZELVO", "PERSI", "CONSU"};
    d().tipos_de_dispositivo_diferente = 3;
  }

  // Writes the frame as NAME.png, and compares it with its golden when `golden`;
  // with `window`, also as NAME-ventana.png at the default window's scale.
  void shoot(const std::string& name, bool golden = false, bool window = false) {
    ASSERT_TRUE(frontend);
    const std::string path = (shotsDir() / (name + ".png")).string();
    ASSERT_TRUE(t.trt.loop().screenshot(path)) << path;
    auto b = rt::Bitmap::load(path);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->width, 720);
    EXPECT_EQ(b->height, 1280);
    std::cout << "screenshot: " << path << "\n";
    if (golden) {
      EXPECT_TRUE(matchesGolden(path, name));
    }
    if (!window) return;
    const std::string small = (shotsDir() / (name + "-ventana.png")).string();
    ASSERT_TRUE(shootAtWindowScale(t.trt.scene->drawList(), small)) << small;
    std::cout << "screenshot: " << small << "\n";
    if (golden) {
      EXPECT_TRUE(matchesGolden(small, name + "-ventana"));
    }
  }

  static ThermostatRow livingRoom() {
    ThermostatRow r;
    r.zona = "Salón";
    r.temperatura = "21.5";
    r.tempsel = "22";
    return r;
  }
  static ThermostatRow bedroom() {
    ThermostatRow r;
    r.id = "T2";
    r.zona = "Dormitorio";
    r.temperatura = "19.2";
    r.tempsel = "18";
    r.encendido = "0";
    r.tendencia = "B";
    r.modo = "ZELVO";
    return r;
  }
};

TEST_F(DeviceScreenshotsTest, Thermostat) {
  d().pos_ventana = 1;
  thermostatsReplyWith({livingRoom(), bedroom()});
  openThermostat();
  shoot("termostato", true);
  // A question over it: its "SI" and "NO" buttons, and the mode pills beneath.
  t.app->notices->aviso(questionNotice("Borrar Zelvo", {" ¿Quiere Borrar Salón", " de tu lista ?", "", "", ""}));
  t.advance(100);
  shoot("termostato-pregunta", true, true);
  t.app->notices->dismiss();
  t.advance(100);

  ASSERT_TRUE(touchText("+0.5"));
  t.advance(1300);
  shoot("termostato-pendiente");
  t.advance(6500 * 3);
  ASSERT_TRUE(shows("Sin respuesta del dispositivo"));
  shoot("termostato-sin-respuesta");
  // The device reports again, another target: the line says which.
  ThermostatRow other = livingRoom();
  other.tempsel = "23";
  other.fecha = "20261223 10:00:30";
  thermostatsReplyWith({other, bedroom()});
  t.advance(6500 * 2);
  ASSERT_TRUE(shows("El dispositivo indica 23º")) << t.allText();
  shoot("termostato-otra-respuesta", false, true);
  // The service out of reach: the notice, and the connection line greyed.
  t.http().fail(kThermostatStatus);
  t.advance(6500);
  ASSERT_TRUE(shows("Sin Conexion a Internet"));
  shoot("termostato-sin-conexion", false, true);

  thermostatsReplyWith({livingRoom()});
  t.advance(6500 * 2);
  shoot("termostato-uno");
}

TEST_F(DeviceScreenshotsTest, ThermostatLoadingAndRowOpen) {
  d().pos_ventana = 1;
  thermostatScreen().escenaprincipal();
  t.advance(100);
  shoot("termostato-cargando");

  thermostatsReplyWith({livingRoom(), bedroom()});
  t.advance(600);
  auto row = textsEqual("Dormitorio");
  ASSERT_FALSE(row.empty());
  t.swipe(500, row.back().y + 10, 300, row.back().y + 10);
  t.advance(200);
  shoot("termostato-eliminar");
}

TEST_F(DeviceScreenshotsTest, Blinds) {
  d().pos_ventana = 2;
  ShortRow a;
  a.zona = "Salón";
  a.valueText = "45";
  a.targetText = "45";
  ShortRow b;
  b.id = "P2";
  b.zona = "Dormitorio";
  b.valueText = "80";
  b.targetText = "100";
  b.modo = "ZELVO";
  blindsReplyWith({a, b});
  openBlinds();
  shoot("persiana", true, true);

  // A step the controller never reports: its line after three steady polls.
  for (const auto& c : t.trt.scene->drawList())
    if (c.kind == rt::DrawKind::Image && c.image == "images/botones_persi.png") t.tap(c.x + 50, c.y + 20);
  t.advance(6500 * 3);
  ASSERT_TRUE(shows("Sin respuesta del dispositivo"));
  shoot("persiana-sin-respuesta");
  ShortRow moved = a;
  moved.targetText = "70";
  moved.fecha = "20261223 10:00:30";
  blindsReplyWith({moved, b});
  t.advance(6500 * 2);
  ASSERT_TRUE(shows("El dispositivo indica 70%")) << t.allText();
  shoot("persiana-otra-respuesta", false, true);
}

TEST_F(DeviceScreenshotsTest, Meter) {
  d().pos_ventana = 3;
  ShortRow m;
  m.id = "M1";
  m.zona = "Casa";
  m.valueText = "812.44";
  m.targetText = "300";
  m.typeCode = "CONSU";
  t.http().reply("calcular_consumo.php", "#150");
  meters({m});
  openMeter();
  t.advance(6500);
  shoot("medidor", true, true);

  ShortRow n = m;
  n.id = "M2";
  n.zona = "Taller";
  n.valueText = "40";
  n.targetText = "200";
  t.http().reply("calcular_consumo.php/?idzelvo=M2", "#62.4");
  meters({m, n});
  // The table shows at the second tick; its rows' months at the third.
  t.advance(6500 * 3);
  shoot("medidor-tabla");
}

TEST_F(DeviceScreenshotsTest, ManyDevicesLiftTheCentralBlock) {
  // The block at its highest (178): the name under the position dots, between the top buttons.
  d().user = "ana";
  d().pass = "pw";
  std::vector<ThermostatRow> ts;
  for (int i = 0; i < 5; ++i) {
    ThermostatRow r = livingRoom();
    r.id = "T" + std::to_string(i);
    r.zona = i == 0 ? "Dormitorio de invitados grande" : "Zona " + std::to_string(i);
    ts.push_back(r);
  }
  thermostatsReplyWith(ts);
  openThermostat();
  shoot("termostato-5");
  t.app->funcionesbotonesinferiores->limpiarprevia();
  std::vector<ShortRow> ps;
  for (int i = 0; i < 4; ++i)
    ps.push_back(ShortRow{.id = "P" + std::to_string(i), .zona = "Ventana " + std::to_string(i)});
  blindsReplyWith(ps);
  d().pos_ventana = 2;
  openBlinds();
  shoot("persiana-4");
  t.app->funcionesbotonesinferiores->limpiarprevia();
  std::vector<ShortRow> ms;
  for (int i = 0; i < 3; ++i)
    ms.push_back(ShortRow{.id = "M" + std::to_string(i),
                          .zona = "Medidor " + std::to_string(i),
                          .valueText = "812",
                          .targetText = "300",
                          .typeCode = "CONSU"});
  t.http().reply("calcular_consumo.php", "#150");
  meters(ms);
  d().pos_ventana = 3;
  openMeter();
  t.advance(6500 * 3);
  shoot("medidor-3");
}

TEST_F(DeviceScreenshotsTest, BlindsAt44AndANoticeMatchTheirGoldens) {
  d().pos_ventana = 2;
  ShortRow a;
  a.zona = "Salón";
  a.valueText = "44";
  a.targetText = "44";
  blindsReplyWith({a});
  openBlinds();
  shoot("persiana-44", true);

  t.app->notices->aviso(infoNotice("Datos Enviados", {"Los datos se han enviado ", " completamente", "", "", " "}));
  t.advance(100);
  shoot("aviso", true);
}

}  // namespace
}  // namespace zelvo::test
