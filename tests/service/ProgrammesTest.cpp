// The programme calls: the six requests byte for byte, the fetch's two replies in
// either order each replacing its own table, the notices of the four changes, the
// ",NO,,,,,," record after a good period or profile change only, and the app's
// copy left alone until a later fetch.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "service/Programmes.h"
#include "service/ServiceFixture.h"

namespace zelvo::test {
namespace {

// Drives the programme calls of a test app against a scripted HTTP service. The fixture supplies
// the account "ana"/"pw" and the device Z1; a test then scripts replies or failures, makes the
// call, and runs the loop with settle() or advance() until the answers land. What was sent is read
// from the recorded requests, and what came of it from the tables in g(), the received flag in d()
// and the notices on screen. Requests are recorded as soon as the call is made, so several checks
// look at them before the loop runs.
const std::string kBase = "https://service.test/zelvo/";
const std::string kRead = "obtenerdatosprogramacion_hash.php";
const std::string kProfiles = "obtenerrangosdetemperatura_hash.php";
// The publish request in its encoded form: %2F is the slash of the topic "Z1/estado" and each %2C
// a comma of the record.
const std::string kFollowUp = "publiestado_up.php/?user=ana&pass=pw&topic=Z1%2Festado&men=%2CNO%2C%2C%2C%2C%2C%2C";

struct ProgrammesTest : ServiceTest {
  // Sets the device but not the account, which comes from the ServiceTest constructor. Requests
  // are left hanging by default, so a test that needs an outcome has to script it.
  void SetUp() override {
    d().idzelvo = "Z1";
    d().calref = "C";
    d().tipo_de_dispostivo = "ZELVO";
    t.http().hang("");
  }
  Programmes& programmes() { return *t.app->programmes; }
};

TEST_F(ProgrammesTest, EveryRequestByteExact) {
  // The period case edits Sunday's stored digits, and a day that is not 96 digits would send
  // nothing, so a whole day has to be in place first.
  g().prog_dia[6] = std::string(96, '0');
  t.http().fail("");  // each call ends at once: a read still open would hold the next case's back
  // A period is given as start hour, end hour, start minute, end minute, profile and day. 8, 9, 0,
  // 30 covers quarters 8*4 = 32 up to, but not including, 9*4 + 2 = 38: 32 digits kept, six 1s, 58
  // kept, 96 in all. Changes send the day counted from 0 (Sunday 7 becomes 6), while the fetch
  // sends it as given. The sum 18 + 0.1 + 0.1 + 0.1 is not exact in binary, yet must be written as
  // 18.3.
  struct Case {
    const char* what;
    std::function<void(ProgrammesTest&)> run;
    std::vector<std::string> urls;
  } cases[] = {
      {"fetch",
       [](ProgrammesTest& f) { f.programmes().obtener_programacion_y_rangos_temp(1); },
       {kBase + kRead + "/?&user=ana&newpass=pw&idzelvo=Z1&dia=1&modo=C",
        kBase + kProfiles + "/?&user=ana&newpass=pw&idzelvo=Z1"}},
      {"fetch while Sunday shows",
       [](ProgrammesTest& f) { f.programmes().obtener_programacion_y_rangos_temp(7); },
       {kBase + kRead + "/?&user=ana&newpass=pw&idzelvo=Z1&dia=7&modo=C",
        kBase + kProfiles + "/?&user=ana&newpass=pw&idzelvo=Z1"}},
      {"Sunday 08:00-09:30 profile 1",
       [](ProgrammesTest& f) { f.programmes().enviar_datos_programacion15_server(8, 9, 0, 30, 1, 7); },
       {kBase + "anadir_dia_programacion15_a_db_hash.php/?&user=ana&newpass=pw&idzelvo=Z1&dia=6&programacion_dia=" +
        std::string(32, '0') + "111111" + std::string(58, '0') + "&modo=C"}},
      {"profile 22",
       [](ProgrammesTest& f) { f.programmes().cambiar_perfil_temperatura_programacion15(3, 22); },
       {kBase +
        "cambiar_perfil_temperatura_programacion15_hash.php/?&user=ana&newpass=pw&idzelvo=Z1&idperfil=3&temp=22"}},
      {"profile 21.5",
       [](ProgrammesTest& f) { f.programmes().cambiar_perfil_temperatura_programacion15(9, 21.5); },
       {kBase +
        "cambiar_perfil_temperatura_programacion15_hash.php/?&user=ana&newpass=pw&idzelvo=Z1&idperfil=9&temp=21.5"}},
      {"profile 18 + 0.1 three times",
       [](ProgrammesTest& f) { f.programmes().cambiar_perfil_temperatura_programacion15(0, 18 + 0.1 + 0.1 + 0.1); },
       {kBase +
        "cambiar_perfil_temperatura_programacion15_hash.php/?&user=ana&newpass=pw&idzelvo=Z1&idperfil=0&temp=18.3"}},
      {"copy Monday onto Sunday",
       [](ProgrammesTest& f) { f.programmes().copiarprogramaciondias(1, 7); },
       {kBase + "copiarprogramaciondias15min.php/?&user=ana&newpass=pw&idzelvo=Z1&dia1=0&dia2=6&modo=C"}},
      {"clear",
       [](ProgrammesTest& f) { f.programmes().limpiarprogramacioncompleta(); },
       {kBase + "limpiarprogramacion15min.php/?&user=ana&newpass=pw&idzelvo=Z1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t.http().clearRequests();
    c.run(*this);
    EXPECT_EQ(sent(), c.urls);
    // Lets the failure land, which closes this call before the next case starts.
    settle();
  }
}

TEST_F(ProgrammesTest, CodeIsCalrefForAThermostatAndCForBlinds) {
  t.http().fail("");  // each call ends at once: one copy is open at a time
  d().calref = "R";
  programmes().copiarprogramaciondias(2, 3);
  settle();
  d().tipo_de_dispostivo = "PERSI";
  // With no calref left, the requests below go out only if blinds do not depend on it.
  d().calref.reset();
  programmes().obtener_programacion_y_rangos_temp(1);
  programmes().copiarprogramaciondias(2, 3);
  const auto urls = sent();
  // One copy, the fetch's two requests and a second copy make four. urls[2] is the profiles
  // request, which carries no code, so it is not checked below; the assertion also guards the
  // indexing.
  ASSERT_EQ(urls.size(), 4u);
  EXPECT_NE(urls[0].find("&dia1=1&dia2=2&modo=R"), std::string::npos);
  EXPECT_NE(urls[1].find("&dia=1&modo=C"), std::string::npos);
  EXPECT_NE(urls[3].find("&modo=C"), std::string::npos);
}

TEST_F(ProgrammesTest, FetchWaitsForAccountDeviceDayAndCode) {
  struct Case {
    const char* what;
    std::function<void(ProgrammesTest&)> unset;
    // Defaults to a valid day, so that a case spoils one thing only; the last case overrides it
    // with no day.
    std::optional<int> ndia = 1;
  } cases[] = {
      {"user", [](ProgrammesTest& f) { f.d().user.reset(); }},
      {"pass", [](ProgrammesTest& f) { f.d().pass.reset(); }},
      {"idzelvo", [](ProgrammesTest& f) { f.d().idzelvo.reset(); }},
      {"calref of a thermostat", [](ProgrammesTest& f) { f.d().calref.reset(); }},
      {"ndia", [](ProgrammesTest&) {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Undoes what the previous case unset, or a later case would pass because of an earlier gap.
    // The account is restored separately because SetUp() does not touch it.
    SetUp();
    d().user = "ana";
    d().pass = "pw";
    c.unset(*this);
    programmes().obtener_programacion_y_rangos_temp(c.ndia);
    EXPECT_TRUE(sent().empty());
  }
}

TEST_F(ProgrammesTest, RepliesInEitherOrderEachReplaceTheirOwnTable) {
  for (bool programmeFirst : {true, false}) {
    SCOPED_TRACE(programmeFirst ? "programme first" : "profiles first");
    g().prog_dia.assign(7, std::nullopt);
    // Profile 5 is not in the reply below, so merging the reply into the table instead of
    // replacing it would leave "old" behind.
    g().perfil_temperatura = {{5, "old"}};
    d().programacion_recibida_desde_db = 0;
    t.http().on(kRead, {.body = "1#C" + std::string(96, '4') + ",b,c,d," + std::string(96, '5') + ",",
                        .delayMs = programmeFirst ? 10 : 30});
    t.http().on(kProfiles, {.body = "#,0,17,4,21.5,", .delayMs = programmeFirst ? 30 : 10});
    int calls = 0;
    programmes().obtener_programacion_y_rangos_temp(1, [&] { ++calls; });
    // The replies are due at 10 and 30 ms, so at 20 ms exactly one has landed; the next advance
    // reaches 40 ms and takes in the other.
    t.advance(20);
    // Only the programme reply runs the callback and sets the received flag. With the profiles
    // first, both are still at 0 here.
    EXPECT_EQ(calls, programmeFirst ? 1 : 0);
    EXPECT_EQ(d().programacion_recibida_desde_db, programmeFirst ? 1 : 0);
    t.advance(20);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(d().programacion_recibida_desde_db, 1);
    EXPECT_EQ(g().prog_dia[0], std::string(96, '4'));
    EXPECT_FALSE(g().prog_dia[1]) << "a day that is not 96 digits is not received";
    EXPECT_EQ(g().prog_dia[4], std::string(96, '5'));
    EXPECT_FALSE(g().prog_dia[5]) << "five commas: Saturday absent";
    EXPECT_FALSE(g().prog_dia[6]);
    EXPECT_EQ(g().perfil_temperatura, (std::map<int, std::string>{{0, "17"}, {4, "21.5"}}))
        << "replaced whole, with only the profiles carried";
  }
}

TEST_F(ProgrammesTest, BadRepliesLeaveTheTablesAsTheyWere) {
  // Stored 2s differ from the 4s in the refused reply, so any part of it that got through would
  // show.
  g().prog_dia.assign(7, std::string(96, '2'));
  g().perfil_temperatura = {{0, "17"}};
  t.http().reply(kRead, "1&C" + std::string(96, '4') + ",a,b,c,d,e,f,");
  t.http().reply(kProfiles, "&,0,5,");
  int calls = 0;
  programmes().obtener_programacion_y_rangos_temp(1, [&] { ++calls; });
  settle();
  // The second round has the requests themselves fail, where the first had replies without their
  // mark; both must leave the same state.
  t.http().fail(kRead);
  t.http().fail(kProfiles);
  programmes().obtener_programacion_y_rangos_temp(1, [&] { ++calls; });
  settle();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(d().programacion_recibida_desde_db, 0);
  EXPECT_EQ(g().prog_dia, std::vector<Text>(7, std::string(96, '2')));
  EXPECT_EQ(g().perfil_temperatura, (std::map<int, std::string>{{0, "17"}}));
}

TEST_F(ProgrammesTest, ChangesTellTheirOutcomeAndOnlyTwoFollowWithTheRecord) {
  struct Case {
    const char* what;
    std::function<void(ProgrammesTest&)> run;
    // A fragment of the request's address, enough to script the reply for this call alone.
    const char* endpoint;
    bool ok;
    std::string title, line1;
    bool followUp;
  } cases[] = {
      {"period ok", [](ProgrammesTest& f) { f.programmes().enviar_datos_programacion15_server(0, 24, 0, 0, 3, 1); },
       "anadir_dia", true, "Datos enviados", " El cambio de la programacion ", true},
      {"period failed", [](ProgrammesTest& f) { f.programmes().enviar_datos_programacion15_server(0, 24, 0, 0, 3, 1); },
       "anadir_dia", false, "Datos No enviados", " El cambio de la programacion ", false},
      {"profile ok", [](ProgrammesTest& f) { f.programmes().cambiar_perfil_temperatura_programacion15(1, 20); },
       "cambiar_perfil", true, "Datos enviados", " El cambio de la temperatura  ", true},
      {"profile failed", [](ProgrammesTest& f) { f.programmes().cambiar_perfil_temperatura_programacion15(1, 20); },
       "cambiar_perfil", false, "Datos No enviados", " El cambio de la temperatura   ", false},
      {"copy ok", [](ProgrammesTest& f) { f.programmes().copiarprogramaciondias(1, 2); }, "copiarprogramacion", true,
       "Programacion Duplicada ", " Se ha duplicado la programacion ", false},
      {"copy failed", [](ProgrammesTest& f) { f.programmes().copiarprogramaciondias(1, 2); }, "copiarprogramacion",
       false, "Datos No enviados", " No se ha duplicado la ", false},
      {"clear ok", [](ProgrammesTest& f) { f.programmes().limpiarprogramacioncompleta(); }, "limpiarprogramacion", true,
       "Borrar Programacion", " Toda la programacion Semanal ", false},
      {"clear failed", [](ProgrammesTest& f) { f.programmes().limpiarprogramacioncompleta(); }, "limpiarprogramacion",
       false, "Fallo en el Borrado", " No ha sido posible la  ", false},
  };
  // The period cases write into Monday, which must be whole or nothing would be sent. Hours 0 to
  // 24 then cover all 96 quarters.
  g().prog_dia[0] = std::string(96, '1');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t.http().clearRequests();
    // Failed cases share the title "Datos No enviados", so a notice left from an earlier case
    // could satisfy this one's check or break the check made before the reply.
    t.app->notices->dismiss();
    if (c.ok)
      t.http().reply(c.endpoint, "#");
    else
      t.http().reply(c.endpoint, "error");
    c.run(*this);
    EXPECT_FALSE(t.hasText(c.title)) << "the notice waits for the reply";
    settle();
    EXPECT_TRUE(t.hasText(c.title));
    EXPECT_TRUE(t.hasText(c.line1));
    EXPECT_EQ(t.requests(kFollowUp).size(), c.followUp ? 1u : 0u);
    // Counts every publish, whatever its content, so a record differing from the expected one is
    // caught even where none should follow.
    EXPECT_EQ(t.requests("publiestado").size(), c.followUp ? 1u : 0u);
  }
  // Here no reply arrives at all, unlike the "error" text above. The last case left another title
  // on screen, so the one checked below has to come from this call.
  t.http().fail("anadir_dia");
  programmes().enviar_datos_programacion15_server(0, 24, 0, 0, 3, 1);
  settle();
  EXPECT_TRUE(t.hasText("Datos No enviados")) << "a failed request is a failure";
}

TEST_F(ProgrammesTest, TheAppsCopyWaitsForTheNextFetch) {
  g().prog_dia.assign(7, std::string(96, '2'));
  g().perfil_temperatura = {{1, "21"}};
  // All four changes are accepted by the service, so an app that updated its own copy on success
  // would be caught: 1s among Monday's 2s, 25 in place of 21, or days cleared.
  t.http().reply("anadir_dia", "#");
  t.http().reply("cambiar_perfil", "#");
  t.http().reply("copiarprogramacion", "#");
  t.http().reply("limpiarprogramacion", "#");
  programmes().enviar_datos_programacion15_server(8, 9, 0, 30, 1, 1);
  programmes().cambiar_perfil_temperatura_programacion15(1, 25);
  programmes().copiarprogramaciondias(1, 2);
  programmes().limpiarprogramacioncompleta();
  settle();
  EXPECT_EQ(g().prog_dia, std::vector<Text>(7, std::string(96, '2')));
  EXPECT_EQ(g().perfil_temperatura.at(1), "21");
}

// A day the programme reply did not carry whole has no quarter hours to keep: the
// write would replace the service's day with made-up ones, so nothing is sent.
TEST_F(ProgrammesTest, APeriodIntoADayNotReceivedSendsNothing) {
  struct Case {
    const char* what;
    // The third value is 50 + 1 + 45 = 96 characters long, so its length passes and only the x can
    // stop the write.
    Text wednesday;
  } cases[] = {
      {"absent", std::nullopt},
      {"cut short", std::string(95, '2')},
      {"a character that is not a digit", std::string(50, '2') + "x" + std::string(45, '2')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t.http().clearRequests();
    g().prog_dia.assign(7, std::string(96, '2'));
    g().prog_dia[2] = c.wednesday;
    // A good reply is ready, so a write sent by mistake would also bring up the success notice
    // checked below.
    t.http().reply("anadir_dia", "#");
    // 23:45 to 24:00 is the last quarter alone, index 23*4 + 3 = 95. On the 95-digit day that is
    // exactly the missing digit, and writing it would make the day look whole.
    programmes().enviar_datos_programacion15_server(23, 24, 45, 0, 8, 3);
    settle();
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(t.hasText("Datos enviados"));
  }
  // Wednesday is still unusable from the last case; only the day being written has to be whole.
  // Tuesday goes out as dia=1 with its first 95 digits kept and the last one set to 8.
  programmes().enviar_datos_programacion15_server(23, 24, 45, 0, 8, 2);
  // Checked before the loop runs, because the good reply would be followed by the publish request
  // and the count would no longer be one.
  ASSERT_EQ(sent().size(), 1u) << "Tuesday was received";
  EXPECT_NE(sent()[0].find("&dia=1&programacion_dia=" + std::string(95, '2') + "8&modo=C"), std::string::npos);
}

}  // namespace
}  // namespace zelvo::test
