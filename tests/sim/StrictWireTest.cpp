// The simulator as a strict peer: every endpoint's exact form is served, a
// request that breaks it is refused (400, no marker) and logged with its
// reason; the lenient setting takes the same requests.
#include <ctime>

#include "SimFixture.h"
#include "text/LocalTime.h"

namespace {

// Sends raw request targets to a running simulator and checks the status, the reply's first
// character and the request log. Targets are joined from plain text without an encoder, so the
// tables decide each byte sent. The fixture reads one device id of each kind before a test, and
// the stamp helpers take their times from the clock. In the refusal test the table's order
// matters, because log line i is matched with row i. The last test uses the lenient setting and
// reads back what it wrote earlier.
struct Ids {
  std::string thermostat, blinds, meter;
};

// Gives the current local month with day 00 and a zero time, 14 digits in all: in March 2024 it is
// 20240300000000. Day 00 is the form calcular_consumo wants; the refusal test sends day 01 and
// expects a 400.
std::string monthStart() {
  const std::tm p = LocalTime::parts(std::time(nullptr));
  char buf[32];
  // tm_year counts from 1900 and tm_mon from 0, hence the two additions. The zero padding keeps
  // the month at two digits, so that substr(0, 6) below cuts exactly year and month.
  std::snprintf(buf, sizeof buf, "%04d%02d00000000", p.tm_year + 1900, p.tm_mon + 1);
  return buf;
}

// The stamp has 12 digits down to the minute; the added "00" makes 14. The real seconds are
// dropped, since an end stamp must be followed by 00.
std::string nowWithSeconds() { return LocalTime::minuteStamp(std::time(nullptr)) + "00"; }
// Stays at 12 digits, so a range built from both helpers mixes the two lengths.
std::string dayAgo() { return LocalTime::minuteStamp(std::time(nullptr) - 86400); }

}  // namespace

class StrictWire : public SimTest {
 protected:
  // The base set-up has to come first, as the lists are asked through its helpers. Each list must
  // hold at least one record: [0][0] is the first field of the first one and is not checked.
  void SetUp() override {
    SimTest::SetUp();
    ids = {thermostats()[0][0], blinds()[0][0], meters()[0][0]};
  }
  // Opens with "?&" and ends with the device id, so further keys can be appended directly.
  // Endpoints that want idzelvo first, or a query opening with "?" alone, spell out their own text
  // instead.
  std::string login(const std::string& id) const { return "?&user=demo&newpass=demo&idzelvo=" + id; }
  // Start with 12 digits and end with 14: the strict form takes both lengths in one query. The
  // graph endpoints use the same text with the image size appended.
  std::string statsQuery(const std::string& id) const {
    return login(id) + "&inicio=" + dayAgo() + "&fin=" + nowWithSeconds();
  }
  Ids ids;
};

TEST_F(StrictWire, EveryEndpointServesItsExactForm) {
  // 96 digits is the exact length taken for a day's programme; the refusal test sends 95 and gets
  // a 400.
  const std::string day(96, '3');
  struct Case {
    // Names the server to ask; "ap" is resolved in the loop and the other names by sim.endpoint.
    std::string base;
    std::string target;
  } cases[] = {
      {"service", "/zelvo/php/comprobar_user_desde_app_hash.php?&user=demo&newpass=demo"},
      {"service", "/zelvo/php/tipos_de_dispositivos_de_usuario.php/?&user=demo&newpass=demo"},
      {"service", "/zelvo/php/datos_to_app_zelvohiste.php?&user=demo&newpass=demo"},
      {"service", "/zelvo/php/datos_to_app_persi.php?&user=demo&newpass=demo"},
      {"service", "/zelvo/php/datos_to_app_medidor.php?&user=demo&newpass=demo"},
      {"service", "/zelvo/mensajes/mensajespendientes_hash.php/" + login(ids.thermostat)},
      {"service", "/zelvo/obtenerdatosprogramacion_hash.php/" + login(ids.thermostat) + "&dia=7&modo=R"},
      // A blinds controller's programme is asked for and written with "C".
      {"service", "/zelvo/obtenerdatosprogramacion_hash.php/" + login(ids.blinds) + "&dia=1&modo=C"},
      {"service", "/zelvo/anadir_dia_programacion15_a_db_hash.php/" + login(ids.blinds) +
                      "&dia=6&programacion_dia=" + day + "&modo=C"},
      {"service", "/zelvo/obtenerrangosdetemperatura_hash.php/" + login(ids.thermostat)},
      {"service",
       "/zelvo/cambiar_perfil_temperatura_programacion15_hash.php/" + login(ids.thermostat) + "&idperfil=9&temp=-1.5"},
      {"service", "/zelvo/copiarprogramaciondias15min.php/" + login(ids.thermostat) + "&dia1=6&dia2=0&modo=C"},
      {"service", "/zelvo/limpiarprogramacion15min.php/" + login(ids.thermostat)},
      {"service", "/zelvo/php/calcular_consumo.php/?idzelvo=" + ids.meter + "&inicio=" + monthStart() +
                      "&fin=" + nowWithSeconds() + "&user=demo&newpass=demo"},
      {"service",
       "/zelvo/php/cambiar_consumo_mensual.php/?idzelvo=" + ids.meter + "&consumo=450.5&user=demo&newpass=demo"},
      {"service", "/zelvo/estadisticas/datos_estadisticas_hash_consu.php/" + statsQuery(ids.thermostat)},
      {"service", "/zelvo/estadisticas/datos_estadisticas_persi.php/" + statsQuery(ids.blinds)},
      {"service", "/zelvo/estadisticas/datos_estadisticas_consu.php/" + statsQuery(ids.meter)},
      {"service",
       "/zelvo/php/publiestado_up.php/?user=demo&pass=demo&topic=" + ids.thermostat + "%2Festado&men=%2CSI%2C21.5"},
      {"graph", "/grafica5/" + statsQuery(ids.thermostat) + "&ancho=972&alto=775"},
      {"graph", "/grafica5/graficapersi.php" + statsQuery(ids.blinds) + "&ancho=962.03125&alto=1085"},
      {"graph", "/grafica5/graficaconsu.php" + statsQuery(ids.meter) + "&ancho=648&alto=625"},
      {"ap", "/?accion=redes"},
  };
  for (const Case& c : cases) {
    const std::string base = c.base == "ap" ? "http://" + sim.ap() : sim.endpoint(c.base);
    const HttpResult r = sim.get(base + c.target);
    EXPECT_EQ(r.status, 200) << c.target << "\n" << r.body;
    // Data or success: no refusal marker (blinds and meter records and the
    // programme reply do not open with "#").
    ASSERT_FALSE(r.body.empty()) << c.target;
    // An empty string would pass this test, since its [0] reads as a null character; that is why
    // emptiness is asserted first. '#' stays allowed here because successful replies may open with
    // it.
    EXPECT_TRUE(r.body[0] != '&' && r.body[0] != '%') << c.target << "\n" << r.body;
  }
  // Read once after the loop, so one stray refusal from any row fails the test.
  const auto lines = refusals();
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(lines.empty()) << lines.front();
}

// Each row must give its status, a body without a marker and one log line holding its reason.
// Where a request lacks two keys, as the graph row without a size does, the reason names the first
// one missing.
TEST_F(StrictWire, RefusesWhatBreaksTheForm) {
  const std::string t = ids.thermostat;
  const std::string stats = "/zelvo/estadisticas/datos_estadisticas_hash_consu.php/" + login(t);
  // Complete except for ancho and alto. It is a row by itself, and the others append a faulty
  // size.
  const std::string graph = "/grafica5/" + statsQuery(t);
  // Stops after the id because this endpoint wants the stamps next and the login last.
  const std::string consumo = "/zelvo/php/calcular_consumo.php/?idzelvo=" + ids.meter;
  // Ends in "temp=", so each row adds only the number. 22.0 is refused because its shortest text
  // is 22.
  const std::string profile =
      "/zelvo/cambiar_perfil_temperatura_programacion15_hash.php/" + login(t) + "&idperfil=4&temp=";
  // Opens with "?user", not "?&user". One row cuts this text at the '?' and puts the other opening
  // behind the path, which then fails on the key "user".
  const std::string publish = "/zelvo/php/publiestado_up.php/?user=demo&pass=demo&topic=" + t + "%2Festado&men=";
  // The value comes before the login here, so a row has to append both.
  const std::string monthly = "/zelvo/php/cambiar_consumo_mensual.php/?idzelvo=" + ids.meter + "&consumo=";
  // Without dia and modo, which the rows add one fault at a time: modo left out, modo X, day 0,
  // and day 01 with its extra zero.
  const std::string read = "/zelvo/obtenerdatosprogramacion_hash.php/" + login(t);
  struct Case {
    std::string base;
    std::string target;
    // 400 for a known path with a broken form, 404 for an unknown path; both are logged as
    // refusals.
    int status;
    // A fragment searched for in the log line, not the whole line, so it must be distinctive
    // enough to tell this fault from another.
    std::string reason;
  } cases[] = {
      {"service", "/zelvo/php/datos_to_app_zelvohiste.php/?&user=demo&newpass=demo", 400, "trailing \"/\""},
      {"service", "/zelvo/php/tipos_de_dispositivos_de_usuario.php?&user=demo&newpass=demo", 400, "trailing \"/\""},
      {"service", "/zelvo/nada.php?&user=demo&newpass=demo", 404, "unknown path"},
      {"service", "/zelvo/php/datos_to_app_persi.php?user=demo&newpass=demo", 400, "open with \"?&\""},
      {"service", "/zelvo/php/datos_to_app_medidor.php?&&user=demo&newpass=demo", 400,
       "expected key \"user\" at position 1"},
      {"service", "/zelvo/php/datos_to_app_medidor.php?&newpass=demo&user=demo", 400,
       "expected key \"user\" at position 1"},
      {"service", "/zelvo/php/datos_to_app_medidor.php?&user=demo&newpass=demo&x=1", 400, "unexpected text"},
      {"service", "/zelvo/php/datos_to_app_medidor.php?&user=demo", 400, "\"newpass\" is missing"},
      {"service", publish.substr(0, publish.find('?')) + "?&user=demo&pass=demo", 400, "expected key \"user\""},
      {"service", "/zelvo/php/datos_to_app_medidor.php?&user=d%65mo&newpass=demo", 400,
       "\"user\" is not percent-encoded"},
      {"service", "/zelvo/php/datos_to_app_medidor.php?&user=demo&newpass=de%2cmo", 400,
       "\"newpass\" is not percent-encoded"},
      {"service", "/zelvo/php/datos_to_app_medidor.php?&user=demo&newpass=de+mo", 400,
       "\"newpass\" is not percent-encoded"},
      {"service", read + "&dia=1", 400, "\"modo\" is missing"},
      {"service", read + "&dia=1&modo=X", 400, "\"modo\" must be one of"},
      {"service", read + "&dia=0&modo=C", 400, "\"dia\" must be one of"},
      {"service", read + "&dia=01&modo=C", 400, "\"dia\" must be one of"},
      {"service",
       "/zelvo/anadir_dia_programacion15_a_db_hash.php/" + login(t) +
           "&dia=7&programacion_dia=" + std::string(96, '1') + "&modo=C",
       400, "\"dia\" must be one of"},
      {"service",
       "/zelvo/anadir_dia_programacion15_a_db_hash.php/" + login(t) +
           "&dia=1&programacion_dia=" + std::string(95, '1') + "&modo=C",
       400, "96 digits"},
      {"service", profile + "22.0", 400, "\"temp\" must be a number in shortest"},
      {"service", profile + "18.300000000000001", 400, "\"temp\" must be a number in shortest"},
      {"service", "/zelvo/cambiar_perfil_temperatura_programacion15_hash.php/" + login(t) + "&idperfil=10&temp=20", 400,
       "\"idperfil\""},
      {"service", monthly + "1e20&user=demo&newpass=demo", 400, "\"consumo\" must be a number in shortest"},
      {"service", monthly + "300.&user=demo&newpass=demo", 400, "\"consumo\" must be a number in shortest"},
      {"service",
       consumo + "&inicio=" + monthStart().substr(0, 6) + "01000000&fin=" + nowWithSeconds() +
           "&user=demo&newpass=demo",
       400, "month's start"},
      {"service",
       consumo + "&inicio=" + monthStart().substr(0, 12) + "&fin=" + nowWithSeconds() + "&user=demo&newpass=demo", 400,
       "month's start"},
      {"service",
       consumo + "&inicio=" + monthStart() + "&fin=" + nowWithSeconds().substr(0, 12) + "&user=demo&newpass=demo", 400,
       "followed by 00"},
      {"service", stats + "&inicio=2024010100001&fin=202401020000", 400, "\"inicio\" must be YYYYMMDDhhmm"},
      {"service", stats + "&inicio=202401010000&fin=20241301000000", 400, "\"fin\" must carry a month"},
      {"service", stats + "&inicio=202402300000&fin=202403010000", 400, "\"inicio\" must carry a day"},
      {"service", "/zelvo/estadisticas/datos_estadisticas_hash_consu.php/" + statsQuery(ids.blinds), 400, "type ZELVO"},
      {"service", "/zelvo/estadisticas/datos_estadisticas_consu.php/" + statsQuery(t), 400, "type CONSU"},
      {"service", publish + "%2CSI%2C22.0", 400, "field 3"},
      {"service", publish + "%2CSI%2C%2C%2C%2C%2Cx", 400, "field 7"},
      {"service", publish + "nada", 400, "calibration word"},
      {"service", "/zelvo/mensajes/respuestamensaje.php/" + login(t) + "&id=1&respuesta=si", 400,
       "\"respuesta\" must be one of"},
      {"service", "/zelvo/php/insertar_desde_app_hash.php?&user=demo&newpass=demo&idzelvo=" + t + "&zona=Z&tipo=PERSI",
       400, "\"tipo\""},
      {"graph", graph, 400, "\"ancho\" is missing"},
      {"graph", graph + "&ancho=972,5&alto=490", 400, "\"ancho\" is not percent-encoded"},
      {"graph", graph + "&ancho=972%2C5&alto=490", 400, "\"ancho\" must be a number in shortest"},
      {"graph", graph + "&ancho=972.0&alto=490", 400, "\"ancho\" must be a number in shortest"},
      {"graph", graph + "&ancho=972&alto=0", 400, "\"alto\" must be a pixel size"},
      {"graph", "/grafica5/graficapersi.php" + statsQuery(t) + "&ancho=972&alto=490", 400, "type PERSI"},
      {"graph", "/grafica5/graficapersi.php/" + statsQuery(ids.blinds) + "&ancho=972&alto=490", 400, "trailing"},
      {"ap", "/?accion=config&user=u&newpass=p&zona=Z&wificasa=W", 400, "\"newpasscasa\" is missing"},
      {"ap", "/?accion=scan", 400, "\"accion\" must be one of"},
      {"ap", "/index.html?accion=redes", 404, "unknown path"},
  };
  // One request at a time, in table order, which the comparison with the log below relies on.
  for (const Case& c : cases) {
    const std::string base = c.base == "ap" ? "http://" + sim.ap() : sim.endpoint(c.base);
    const HttpResult r = sim.get(base + c.target);
    EXPECT_EQ(r.status, c.status) << c.target;
    ASSERT_FALSE(r.body.empty()) << c.target;
    // Stricter than in the test above: '#' is excluded too, so a refusal can be taken neither for
    // data nor for a marker.
    EXPECT_TRUE(r.body[0] != '#' && r.body[0] != '&' && r.body[0] != '%') << c.target << "\n" << r.body;
  }
  const auto lines = refusals();
  // Fatal, because the loop below indexes cases by log line. A request logged twice or not at all
  // would also shift every later pair.
  ASSERT_EQ(lines.size(), std::size(cases));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_NE(lines[i].find(cases[i].reason), std::string::npos) << lines[i];
    // The log must not carry the login value as it was sent, even though refused targets are
    // written to it.
    EXPECT_EQ(lines[i].find("newpass=demo"), std::string::npos) << "a password in the log: " << lines[i];
  }
  // Nothing of the refused requests took effect.
  EXPECT_EQ(meters()[0][3], "300");
}

// Uses another fixture, so the ids are fetched here. The order counts: the temperature is written
// before the profiles are read, and the refusals are counted last.
TEST_F(LenientSimTest, TakesWhatStrictRefuses) {
  const std::string t = thermostats()[0][0];
  const std::string login = "?&user=demo&newpass=demo&idzelvo=" + t;
  // Breaks two strict rules at once: no "/" after the path and no "&" after the "?". The log check
  // at the end looks for the note this request leaves.
  EXPECT_EQ(service("/zelvo/php/tipos_de_dispositivos_de_usuario.php?user=demo&newpass=demo"), "#ZELVO,PERSI,CONSU,");
  // Has an extra "/" and the two login keys swapped; values are found by key, not by position.
  EXPECT_EQ(service("/zelvo/php/datos_to_app_medidor.php/?&newpass=demo&user=demo").substr(0, 2), "CS");
  EXPECT_EQ(service("/zelvo/obtenerdatosprogramacion_hash.php/" + login).substr(0, 3), "1#C") << "no day, no code";
  // 22.0 is taken here, while the strict test refuses the same text.
  EXPECT_EQ(service("/zelvo/cambiar_perfil_temperatura_programacion15_hash.php/" + login + "&idperfil=4&temp=22.0"),
            "#");
  // The first two characters are cut off before splitting, so the field numbers count from behind
  // them.
  const auto profiles = splitFields(service("/zelvo/obtenerrangosdetemperatura_hash.php/" + login).substr(2));
  // Field 9 shows the temperature just written for idperfil 4. It comes back as 22, not 22.0: the
  // number was stored, not the text.
  EXPECT_EQ(profiles[9], "22");
  // Three departures in one request: a thermostat's id on the meter graph, a comma in ancho and no
  // alto.
  const auto graph = sim.get(sim.graph() + "/grafica5/graficaconsu.php" + login + "&inicio=" + dayAgo() +
                             "&fin=" + nowWithSeconds() + "&ancho=972,5");
  EXPECT_EQ(graph.status, 200);
  // 972,5 is not read as 972; the unreadable width is replaced by 648.
  EXPECT_NE(graph.body.find("width=\"648\""), std::string::npos) << "the size falls back";
  // Read once, so that both ends of the range lie exactly 7 * 86400 seconds apart.
  const std::time_t now = std::time(nullptr);
  // A start that is no month's start and an end without seconds, both refused in strict mode.
  const std::string week = service("/zelvo/php/calcular_consumo.php/?idzelvo=" + meters()[0][0] +
                                   "&inicio=" + LocalTime::minuteStamp(now - 7 * 86400) +
                                   "&fin=" + LocalTime::minuteStamp(now) + "&user=demo&newpass=demo");
  // Fatal, since std::stod below throws when no number follows the "#".
  ASSERT_EQ(week.substr(0, 1), "#") << week;
  // The seeded curve draws between 4 and 40 kWh a day.
  EXPECT_GT(std::stod(week.substr(1)), 7 * 4.0);
  EXPECT_LT(std::stod(week.substr(1)), 7 * 40.0);
  // Asked with sim.get because the service helper hands back only the body, and the status is
  // needed here.
  const auto unknown = sim.get(sim.service() + "/zelvo/nada.php");
  EXPECT_EQ(unknown.status, 404);
  EXPECT_NE(unknown.body.substr(0, 1), "&") << "an unknown path is no marker in either mode";
  // Only the unknown path is a refusal; what was taken is noted in the log.
  ASSERT_EQ(refusals().size(), 1u);
  // Of the requests above, only the very first has a query that opens without "?&", so the note
  // proves that a tolerated fault is still recorded.
  EXPECT_NE(readFile(sim.dir() + "/requests.log").find("[lenient, taken although the query must open with \"?&\"]"),
            std::string::npos);
}
