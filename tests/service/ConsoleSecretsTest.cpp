/*
 * Drives the status, command, discovery, consumption and message calls through a scripted HTTP
 * handler, then compares the requests that went out with the text left on the console. The handler
 * chooses a reply by a fragment of the URL, so full records, refusals and unusable text are all
 * read under the same password. Each request has to carry that password percent-encoded, while the
 * console has to show a mask in its place.
 */
#include <string>

#include <gtest/gtest.h>

#include "service/PercentEncode.h"
#include "service/ServiceFixture.h"

namespace zelvo::test {
namespace {

// Every call of the service client, with every kind of reply, under a password
// that would be easy to spot: it goes on the wire and never to the console.
TEST_F(ServiceTest, AFullRunNeverLogsThePassword) {
  // The space and the ñ change under percent-encoding, so the raw and the encoded password are
  // different strings and both can be searched for.
  const std::string marker = "Pw-Marker 7&ñ";
  d().pass = marker;
  d().idzelvo = "Z1";
  d().tempsel = 300;
  d().atenuar = "SI";
  d().botonbloqueo = "NO";
  t.http().handler = [](const std::string& url) -> std::optional<rt::ScriptedHttp::Reply> {
    // The first fragment that matches decides the reply; a URL with none of them gets a bare "#".
    if (url.find("zelvohiste") != std::string::npos)
      return rt::ScriptedHttp::Reply{"#" + fieldsText(thermostatRecord("Z1")) + "x"};
    if (url.find("_persi") != std::string::npos) return rt::ScriptedHttp::Reply{"&"};
    if (url.find("_medidor") != std::string::npos) return rt::ScriptedHttp::Reply{fieldsText(shortRecord("M1"))};
    if (url.find("mensajespendientes") != std::string::npos) return rt::ScriptedHttp::Reply{"#0,Aviso,Texto,M7"};
    if (url.find("calcular_consumo") != std::string::npos) return rt::ScriptedHttp::Reply{"nada"};
    return rt::ScriptedHttp::Reply{"#"};
  };
  App& app = *t.app;
  for (const char* ventana : {"principal", "persi", "medidor"}) {
    g().ventana = ventana;
    app.status->datosestado();
    app.status->datosestado_persi();
    app.status->datosestado_medidor();
    settle();
  }
  app.commands->enviamos_heat_beat();
  app.commands->enviamos_modo_mqtt("MANUAL");
  app.commands->enviamos_modo_mqtt("OFF");
  app.commands->enviamos_tempsel_mqtt(21.5);
  app.commands->enviarmodoatenuacion();
  app.commands->enviarmodobloqueo();
  app.commands->activa_dispositivo("Sala");
  app.commands->enviamosdatoshistemqtt();
  app.commands->enviamos_calibracion("cini");
  app.commands->sendProgrammeFollowUp();
  app.discovery->comprobar_tipo_de_dispositivos();
  app.discovery->borrar_zelvo_de_db("Z1");
  app.consumption->consulta_consumo_acumulado("M1");
  app.consumption->consulta_consumo_acumulado_zonas("M1", 0);
  // envio_consumo_mensual drops a touch that comes within 500 ms of the stored pretime, so the
  // clock moves on first.
  t.advance(1000);
  rt::TouchEvent e;
  e.phase = rt::Phase::Ended;
  e.time = t.trt.clock.now();
  app.consumption->envio_consumo_mensual(e);
  app.messages->mostrar_mensajes();
  settle();
  // The answer request goes out only after a tap, so without this step that URL would not be
  // covered.
  ASSERT_TRUE(t.tapText(" SI"));
  t.advance(2000);

  size_t withPassword = 0;
  for (auto& r : sent())
    if (r.find(percentEncode(marker)) != std::string::npos) ++withPassword;
  EXPECT_EQ(withPassword, sent().size());
  // With nothing sent, the equality above would hold as 0 == 0; this floor rules that out.
  EXPECT_GE(sent().size(), 20u);

  const std::string console = t.console();
  // Finding the mask proves that URLs were logged, so the searches below do not pass on an empty
  // console.
  EXPECT_NE(console.find("***"), std::string::npos);
  // The third needle is the part before the space, which catches a password printed only up to
  // there.
  for (const std::string& needle : {marker, percentEncode(marker), std::string("Pw-Marker")})
    EXPECT_EQ(console.find(needle), std::string::npos) << needle;
}

}  // namespace
}  // namespace zelvo::test
