// Programmes and profiles, messages, discovery and removal, consumption,
// statistics and graph pages of the demo home.
#include <ctime>

#include "SimFixture.h"
#include "text/LocalTime.h"

namespace {

std::string stamp(std::time_t t, bool seconds) { return LocalTime::minuteStamp(t) + (seconds ? "00" : ""); }

}  // namespace

// The programme reply starts with the echoed dia, the marker and the echoed modo, three characters
// in all. Seven days follow, one digit per quarter of an hour, and each digit names a temperature
// profile.
TEST_F(SimTest, ProgrammeReadHasItsMarkerAndSevenDays) {
  const std::string id = thermostats()[0][0];
  const std::string q = "?&user=demo&newpass=demo&idzelvo=" + id;
  const std::string reply = service("/zelvo/obtenerdatosprogramacion_hash.php/" + q + "&dia=7&modo=C");
  // This must stop the test on a short reply such as "&", because substr(3) below throws when
  // fewer than three characters are there.
  ASSERT_GT(reply.size(), 3u);
  EXPECT_EQ(reply[1], '#');
  const auto days = splitFields(reply.substr(3));
  ASSERT_EQ(days.size(), 7u);
  for (const auto& d : days) {
    EXPECT_EQ(d.size(), 96u);
    EXPECT_EQ(d.find_first_not_of("0123456789"), std::string::npos);
  }
  // A day takes 96 digits and its closing comma, so the reply is 3 + 7 * 97 = 682 characters. The
  // comma after the last day does not produce an eighth field in splitFields.
  EXPECT_EQ(reply.size(), 3 + 7 * 97u);
  EXPECT_EQ(reply.substr(0, 3), "7#C") << "the day asked, the marker, the code";

  const std::string profiles = service("/zelvo/obtenerrangosdetemperatura_hash.php/" + q);
  ASSERT_EQ(profiles.substr(0, 1), "#");
  // Two characters are skipped here, the marker and the one after it. What remains alternates
  // profile number and temperature, so the ten profiles give 20 entries and profile i has its
  // temperature at 2 * i + 1.
  const auto entries = splitFields(profiles.substr(2));
  ASSERT_EQ(entries.size(), 20u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(entries[2 * i], std::to_string(i));
}

// The steps build on one another: the Sunday written under code R is the source of the copy, and
// the final clearing has to wipe both the written and the copied day.
TEST_F(SimTest, ProgrammeWritesCopiesAndClears) {
  const std::string id = thermostats()[0][0];
  const std::string q = "?&user=demo&newpass=demo&idzelvo=" + id;
  // Reads the whole week again on each call, so a comparison sees what the service holds now. The
  // reply carries seven days whatever dia asks, hence the fixed dia=1; index counts from 0 for
  // Monday to 6 for Sunday.
  auto day = [&](int index, const char* code) {
    const std::string reply = service("/zelvo/obtenerdatosprogramacion_hash.php/" + q + "&dia=1&modo=" + code);
    return splitFields(reply.substr(3)).at(index);
  };
  // Slot k starts k quarters of an hour after midnight: 32 to 37 cover 08:00 to 09:30, and 95 is
  // the last one, 23:45. The uneven pattern makes a shifted, cut or reversed day show up as a
  // difference.
  std::string sunday(96, '0');
  for (int k = 32; k < 38; ++k) sunday[k] = '1';
  sunday[95] = '9';
  EXPECT_EQ(
      service("/zelvo/anadir_dia_programacion15_a_db_hash.php/" + q + "&dia=6&programacion_dia=" + sunday + "&modo=R"),
      "#");
  EXPECT_EQ(day(6, "R"), sunday);
  EXPECT_NE(day(6, "C"), sunday) << "each heating/cooling code has its own programme";

  // dia1 is the source and dia2 the destination, so Sunday lands on Monday. Swapping them would
  // overwrite the pattern just written.
  EXPECT_EQ(service("/zelvo/copiarprogramaciondias15min.php/" + q + "&dia1=6&dia2=0&modo=R"), "#");
  EXPECT_EQ(day(0, "R"), sunday);

  EXPECT_EQ(service("/zelvo/cambiar_perfil_temperatura_programacion15_hash.php/" + q + "&idperfil=4&temp=18.3"), "#");
  const auto entries = splitFields(service("/zelvo/obtenerrangosdetemperatura_hash.php/" + q).substr(2));
  // Profile 4 has its temperature at 2 * 4 + 1 = 9.
  EXPECT_EQ(entries[9], "18.3");

  // Clearing takes no modo and no day: it resets both codes for the seven days. A cleared day is
  // not empty but 96 zeros, which still points at profile 0.
  EXPECT_EQ(service("/zelvo/limpiarprogramacion15min.php/" + q), "#");
  for (int d = 0; d < 7; ++d) {
    EXPECT_EQ(day(d, "C"), std::string(96, '0'));
    EXPECT_EQ(day(d, "R"), std::string(96, '0'));
  }
}

// Pending, shown and answered are separate states: marking a message as shown takes it off the
// pending list, yet it can still be answered afterwards.
TEST_F(SimTest, MessageIsShownOnceAndItsAnswerKept) {
  const std::string id = thermostats()[0][0];
  const std::string q = "?&user=demo&newpass=demo&idzelvo=" + id;
  const std::string pending = service("/zelvo/mensajes/mensajespendientes_hash.php/" + q);
  const auto pieces = splitFields(pending);
  // The four pieces are device id, title, text and message id. The marker sits directly before the
  // id, without a comma, and so stays part of the first piece.
  ASSERT_EQ(pieces.size(), 4u) << pending;
  EXPECT_EQ(pieces[0], "#" + id);
  EXPECT_EQ(pieces[1], "Revisión anual");
  const std::string msg = pieces[3];
  EXPECT_EQ(service("/zelvo/mensajes/mensaje_mostrado.php/" + q + "&id=" + msg), "#");
  // With nothing pending the service answers "&", not a "#" with an empty list.
  EXPECT_EQ(service("/zelvo/mensajes/mensajespendientes_hash.php/" + q), "&");
  // An answer other than SI or NO is rejected as malformed and leaves the message open, as the
  // accepted NO on the next line shows.
  EXPECT_TRUE(serviceMalformed("/zelvo/mensajes/respuestamensaje.php/" + q + "&id=" + msg + "&respuesta=QUIZA"));
  EXPECT_EQ(service("/zelvo/mensajes/respuestamensaje.php/" + q + "&id=" + msg + "&respuesta=NO"), "#");
  // A message of another device is not this device's to answer.
  EXPECT_EQ(service("/zelvo/mensajes/respuestamensaje.php/?&user=demo&newpass=demo&idzelvo=" + thermostats()[1][0] +
                    "&id=" + msg + "&respuesta=SI"),
            "&");

  // The admin call replies with the marker and the new message's id, which substr(1) takes out
  // below. The text travels percent-encoded in UTF-8: %C2%BF is the opening question mark and %3F
  // the closing one.
  const std::string added = admin("/admin/message?id=" + id + "&title=Aviso&text=%C2%BFSeguimos%3F");
  ASSERT_EQ(added.substr(0, 1), "#");
  EXPECT_EQ(service("/zelvo/mensajes/mensajespendientes_hash.php/" + q),
            "#" + id + ",Aviso,¿Seguimos?," + added.substr(1) + ",");
  // This message was not marked as shown first; answering it is enough to take it off the pending
  // list.
  EXPECT_EQ(service("/zelvo/mensajes/respuestamensaje.php/" + q + "&id=" + added.substr(1) + "&respuesta=SI"), "#");
  EXPECT_EQ(service("/zelvo/mensajes/mensajespendientes_hash.php/" + q), "&");
}

// The removal checks depend on order: the refusal to the other account has to come while the meter
// still exists, or it would prove nothing about ownership.
TEST_F(SimTest, DiscoveryListsTypesAndRemovalTakesADeviceAway) {
  EXPECT_EQ(service("/zelvo/php/tipos_de_dispositivos_de_usuario.php/?&user=demo&newpass=demo"), "#ZELVO,PERSI,CONSU,");
  EXPECT_EQ(service("/zelvo/php/comprobar_user_desde_app_hash.php?&user=demo&newpass=demo"), "#");
  EXPECT_EQ(admin("/admin/account?user=vacio&password=p1"), "#");
  // For an account without devices the type list is a bare "#", while the status request for one
  // type answers "&".
  EXPECT_EQ(service("/zelvo/php/tipos_de_dispositivos_de_usuario.php/?&user=vacio&newpass=p1"), "#");
  EXPECT_EQ(service("/zelvo/php/datos_to_app_persi.php?&user=vacio&newpass=p1"), "&") << "no blinds";

  const std::string meter = meters()[0][0];
  // A valid login is not enough to remove a device, since it must belong to the account that asks.
  EXPECT_EQ(service("/zelvo/borrar_zelvo_de_db.php/?&user=vacio&newpass=p1&idzelvo=" + meter), "&");
  EXPECT_EQ(service("/zelvo/borrar_zelvo_de_db.php/?&user=demo&newpass=demo&idzelvo=" + meter), "#");
  // The home's single meter is gone, so its status request has nothing to list and CONSU drops out
  // of the types below.
  EXPECT_EQ(service("/zelvo/php/datos_to_app_medidor.php?&user=demo&newpass=demo"), "&");
  EXPECT_EQ(service("/zelvo/php/tipos_de_dispositivos_de_usuario.php/?&user=demo&newpass=demo"), "#ZELVO,PERSI,");
  // Removing is not repeatable: the second attempt finds no such device and is refused.
  EXPECT_EQ(service("/zelvo/borrar_zelvo_de_db.php/?&user=demo&newpass=demo&idzelvo=" + meter), "&");

  // Types come in the order the account's first device of each was added.
  EXPECT_EQ(admin("/admin/device/add?user=vacio&type=PERSI&zone=Patio").substr(0, 1), "#");
  EXPECT_EQ(admin("/admin/device/add?user=vacio&type=ZELVO&zone=Salon").substr(0, 1), "#");
  EXPECT_EQ(admin("/admin/device/add?user=vacio&type=PERSI&zone=Cocina").substr(0, 1), "#");
  // PERSI, ZELVO, PERSI were added in that order. The second PERSI neither repeats the type nor
  // moves it.
  EXPECT_EQ(service("/zelvo/php/tipos_de_dispositivos_de_usuario.php/?&user=vacio&newpass=p1"), "#PERSI,ZELVO,");
  // In turn: unknown account, unknown type, empty zone, and a zone that decodes to "a,b". A comma
  // inside a zone would split the comma-separated status record into one field too many.
  for (const char* bad : {"user=nadie&type=ZELVO&zone=A", "user=vacio&type=XX&zone=A",
                          "user=vacio&type=ZELVO&zone=", "user=vacio&type=ZELVO&zone=a%2Cb"})
    EXPECT_EQ(admin(std::string("/admin/device/add?") + bad), "&") << bad;
}

TEST_F(SimTest, ConsumptionOverTheMonthAndTheMonthlyTarget) {
  const std::string id = meters()[0][0];
  const std::time_t now = std::time(nullptr);
  const std::tm local = LocalTime::parts(now);
  char month[32];
  // tm_year counts from 1900 and tm_mon from 0, so December 2026 is held as 126 and 11 and prints
  // as 202612.
  std::snprintf(month, sizeof month, "%04d%02d", local.tm_year + 1900, local.tm_mon + 1);
  // The eight zeros fill day, hour, minute and second, so the start is day 00 of the month, for
  // instance 20261200000000. The service has to take that as the beginning of the month.
  const std::string monthStart = std::string(month) + "00000000";
  auto consumption = [&](const std::string& inicio, const std::string& fin) {
    return service("/zelvo/php/calcular_consumo.php/?idzelvo=" + id + "&inicio=" + inicio + "&fin=" + fin +
                   "&user=demo&newpass=demo");
  };
  const std::string sinceMonth = consumption(monthStart, stamp(now, true));
  // A refusal has no number after its marker and would make std::stod throw, so the test stops
  // here with the reply in its message.
  ASSERT_EQ(sinceMonth.substr(0, 1), "#") << sinceMonth;
  const double monthKwh = std::stod(sinceMonth.substr(1));
  // Only the last week has samples; the seeded curve draws 4 to 40 kWh a day.
  EXPECT_GT(monthKwh, 0);
  // The ceiling is 7 * 40 = 280 kWh. Early in a month few of the sampled days lie after
  // monthStart, which is why the lower bound is no tighter than zero.
  EXPECT_LT(monthKwh, 7 * 40.0);

  EXPECT_EQ(service("/zelvo/php/cambiar_consumo_mensual.php/?idzelvo=" + id + "&consumo=450&user=demo&newpass=demo"),
            "#");
  // Field 3 of the meter's status record carries the monthly target, read back here in a separate
  // request.
  EXPECT_EQ(meters()[0][3], "450");
  // The thermostat belongs to the same account, so the refusal comes from its type and not from
  // its owner.
  EXPECT_EQ(service("/zelvo/php/cambiar_consumo_mensual.php/?idzelvo=" + thermostats()[0][0] +
                    "&consumo=450&user=demo&newpass=demo"),
            "&");
}

// One layout serves the three device types. Each is asked with minute stamps and with stamps that
// carry seconds, because the service accepts both lengths.
TEST_F(SimTest, StatisticsCarrySixteenFields) {
  const std::time_t now = std::time(nullptr);
  struct Case {
    std::string path;
    std::string id;
  } cases[] = {{"/zelvo/estadisticas/datos_estadisticas_hash_consu.php/", thermostats()[0][0]},
               {"/zelvo/estadisticas/datos_estadisticas_persi.php/", blinds()[0][0]},
               {"/zelvo/estadisticas/datos_estadisticas_consu.php/", meters()[0][0]}};
  for (const auto& c : cases) {
    for (const bool seconds : {false, true}) {
      const std::string reply = service(c.path + "?&user=demo&newpass=demo&idzelvo=" + c.id +
                                        "&inicio=" + stamp(now - 2 * 86400, seconds) + "&fin=" + stamp(now, seconds));
      const auto f = splitFields(reply);
      // Seventeen pieces are the device id with its marker, then the sixteen statistics.
      ASSERT_EQ(f.size(), 17u) << reply;
      EXPECT_EQ(f[0], "#" + c.id);
      // Fields 1, 3 and 5 are the highest, lowest and mean value. Their order is checked rather
      // than their amounts, which depend on the moment the test runs.
      const double hi = std::stod(f[1]), lo = std::stod(f[3]), mean = std::stod(f[5]);
      EXPECT_LE(lo, mean);
      EXPECT_LE(mean, hi);
      EXPECT_EQ(f[12].rfind("Del ", 0), 0u) << f[12];
      // Ids beginning with ZV are thermostats. Fields 10 and 11 are times in seconds that together
      // cover the range: no more than the 48 hours asked (172800), and at least 40 hours (144000).
      if (c.id.rfind("ZV", 0) == 0) {
        EXPECT_GT(std::stol(f[6]), 0) << "switched on in two days";
        EXPECT_GT(std::stol(f[10]) + std::stol(f[11]), 40 * 3600);
        EXPECT_LE(std::stol(f[10]) + std::stol(f[11]), 48 * 3600);
      }
    }
  }
  // A picked day sends its midnight as start and end: the whole day.
  std::tm yesterday = LocalTime::parts(now - 86400);
  char day[32];
  std::snprintf(day, sizeof day, "%04d%02d%02d", yesterday.tm_year + 1900, yesterday.tm_mon + 1, yesterday.tm_mday);
  const std::string oneDay =
      service("/zelvo/estadisticas/datos_estadisticas_consu.php/?&user=demo&newpass=demo&idzelvo=" + meters()[0][0] +
              "&inicio=" + day + "000000&fin=" + day + "000000");
  EXPECT_EQ(splitFields(oneDay).size(), 17u) << oneDay;
  // Picked the other way round, a range reads as the same days; an end today
  // stops at now, since nothing is recorded later.
  char today[32];
  const std::tm t = LocalTime::parts(now);
  std::snprintf(today, sizeof today, "%04d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
  const auto backward = splitFields(
      service("/zelvo/estadisticas/datos_estadisticas_consu.php/?&user=demo&newpass=demo&idzelvo=" + meters()[0][0] +
              "&inicio=" + today + "000000&fin=" + day + "000000"));
  ASSERT_EQ(backward.size(), 17u);
  // Yesterday was sent as the end but has to come out as the start, at 00:00. longText begins with
  // a ten-character date, and rfind with position 0 tests for a prefix.
  EXPECT_EQ(backward[12].rfind("Del " + LocalTime::longText(now - 86400).substr(0, 10) + " 00:00 al ", 0), 0u)
      << backward[12];
  // During the last minute of the day "now" itself reads 23:59, so finding that text would not
  // mean the range ran to the end of the day.
  if (t.tm_hour != 23 || t.tm_min != 59) {
    EXPECT_EQ(backward[12].find(" 23:59"), std::string::npos) << backward[12];
  }
  EXPECT_EQ(service("/zelvo/estadisticas/datos_estadisticas_consu.php/?&user=demo&newpass=demo&idzelvo=" +
                    meters()[0][0] + "&inicio=209901010000&fin=209901020000"),
            "&")
      << "no samples in the range";
}

// Each device type has its own page and unit. Both forms must hold the same drawing; they differ
// in content type and in what surrounds the chart.
TEST_F(SimTest, GraphPagesAreSizedHtmlPagesOrSvgOnRequest) {
  const std::time_t now = std::time(nullptr);
  const std::string range = "&inicio=" + stamp(now - 86400, true) + "&fin=" + stamp(now, true);
  struct Case {
    std::string path;
    std::string id;
    std::string unit;
  } cases[] = {{"/grafica5/", thermostats()[0][0], "ºC"},
               {"/grafica5/graficapersi.php", blinds()[0][0], "%"},
               {"/grafica5/graficaconsu.php", meters()[0][0], "W"}};
  for (const bool asSvg : {false, true})
    for (const auto& c : cases) {
      SCOPED_TRACE(c.path + (asSvg ? " svg" : " page"));
      const auto r = sim.get(sim.graph() + c.path + "?&user=demo&newpass=demo&idzelvo=" + c.id + range +
                             "&ancho=962.03125&alto=345.6" + (asSvg ? "&formato=svg" : ""));
      EXPECT_EQ(r.status, 200);
      // Comparing only the beginning lets a parameter such as a charset follow the type.
      EXPECT_EQ(r.contentType.rfind(asSvg ? "image/svg+xml" : "text/html", 0), 0u) << r.contentType;
      // The size comes back exactly as it was sent, decimals included, so neither rounding nor
      // reformatting is allowed.
      EXPECT_NE(r.body.find("width=\"962.03125\""), std::string::npos);
      EXPECT_NE(r.body.find("height=\"345.6\""), std::string::npos);
      EXPECT_NE(r.body.find("<polyline"), std::string::npos);
      EXPECT_NE(r.body.find(">" + c.unit + "<"), std::string::npos) << "the axis names its unit";
      EXPECT_NE(r.body.find(":00<"), std::string::npos) << "time ticks";
      EXPECT_NE(r.body.find("</svg>"), std::string::npos);
      if (asSvg) {
        EXPECT_EQ(r.body.find("<script"), std::string::npos);
      } else {
        EXPECT_EQ(r.body.rfind("<!DOCTYPE html>", 0), 0u);
        EXPECT_NE(r.body.find("<title>Gráfica de "), std::string::npos);
        // An XML declaration is valid only at the very start of a document, so a chart embedded in
        // the page has to leave it out.
        EXPECT_EQ(r.body.find("<?xml"), std::string::npos) << "the chart is inline";
        EXPECT_NE(r.body.find("addEventListener('load'"), std::string::npos);
      }
    }
  const auto refused = sim.get(sim.graph() + "/grafica5/?&user=demo&newpass=no&idzelvo=" + thermostats()[0][0] + range +
                               "&ancho=648&alto=490");
  // The graph server reports a wrong password through the HTTP status, unlike the service's "&"
  // under a normal reply.
  EXPECT_EQ(refused.status, 403);
  EXPECT_EQ(refused.body.find("<polyline"), std::string::npos);
}
