// The statistics screen in a started app on the virtual clock (local time
// 2026-12-23 10:00): ranges sent, the summary blocks, the graph page by
// orientation, and what happens on failed replies and load errors.
#include <chrono>
#include <optional>

#include <gtest/gtest.h>

#include "core/Notices.h"
#include "runtime/sdl/SdlTextMetrics.h"
#include "screens/statistics/StatisticsScreen.h"
#include "shell/BarLayout.h"
#include "shell/BottomBar.h"
#include "support/TestApp.h"

namespace zelvo::test {
namespace {

// A part of the URL shared by the summary pages of the three device types. It serves both to
// script their replies and to pick their requests out of the log.
constexpr const char* kSummary = "/zelvo/estadisticas/";
// Holds an ampersand and a space, so its encoded form Pw%269%20x differs from the raw one and the
// log checks have to look for both.
constexpr const char* kPassword = "Pw&9 x";
constexpr const char* kSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"972\" height=\"775\"></svg>";

// Sixteen fields as the service writes them, after "#" and the device id.
std::string reply(const std::string& f10 = "505", const std::string& f11 = "495") {
  // The device id comes first and is not stored with the rest: datos_temp starts at 21.1, which
  // puts f10 at index 9 and f11 at index 10, with sixteen entries in all.
  return "#T1,21.1,el 17/12 19:49,15.5,el 17/12 23:29,17.9,3,2,1h 0min,59min," + f10 + "," + f11 +
         ",Del 16/12/2026 10:00 al 23/12/2026 10:00,22,16,2000,0,";
}

// Starts the app in the constructor and then fills in the account, device and zone that the screen
// reads. Tests that need a summary or a graph script their own reply afterwards, which takes over
// from the general "&".
struct StatisticsScreenTest : ::testing::Test {
  explicit StatisticsScreenTest(const rt::TestRuntimeOptions& options = {}) : t(options) {
    t.http().reply("/zelvo/", "&");  // every other call finds nothing
    t.start();
    t.datos().user = "ana";
    t.datos().pass = kPassword;
    t.datos().idzelvo = "T1";
    t.datos().zona = "Salon";
  }

  StatisticsScreen& screen() { return *t.app->funcionesestadisticas; }
  // Opens the selection afresh, also when the screen is already showing, so a test can loop over
  // cases. The type code is set before the screen is built because it decides which page a range
  // is sent to and which summary block appears.
  void open(const std::string& typeCode = "ZELVO") {
    t.datos().tipo_de_dispostivo = typeCode;
    t.app->funcionesbotonesinferiores->limpiarprevia();
    screen().escenaprincipal();
    t.advance(1000);
  }
  // Taps the centre of the n-th visible text that is exactly `text`.
  bool touchText(const std::string& text, int n = 1) {
    // The counter goes down on matching texts alone, since && skips the decrement for the others;
    // n is therefore the n-th match and not the n-th text. The comparison is exact, so touching
    // "5" cannot land on "15" or "25".
    for (const VisibleText& v : t.texts())
      if (v.text == text && --n == 0) {
        t.tap(v.x + v.w / 2, v.y + v.h / 2);
        // Gives the app time to act on the tap before the caller looks at the result. A scripted
        // reply with a delay above 200 ms is still on its way when this returns.
        t.advance(200);
        return true;
      }
    return false;
  }
  // Compares whole texts, leading and trailing spaces included, so " Encendido" and "Encendido"
  // are different here. Sentences known only in part are looked up with findText or hasText
  // instead.
  bool shows(const std::string& text) const {
    for (const VisibleText& v : t.texts())
      if (v.text == text) return true;
    return false;
  }
  std::vector<std::string> summaryRequests() { return t.requests(kSummary); }
  std::vector<std::string> graphRequests() { return t.requests("http://graph.test/"); }

  TestApp t;
};

TEST_F(StatisticsScreenTest, BuildsTheDateSelection) {
  open();
  EXPECT_EQ(t.g().ventana, "estadisticas");
  for (const char* text : {"Estadisticas de Salon", " Seleccion de Fechas", " Seleccion Rapida de un rango determinado",
                           "Ult.Dia", "Ult.2 Dias", "Ult.7 Dias", "Ult.15 Dias", "Ult.30 Dias",
                           " Seleccion de un rango determinado", " Fecha Inicio", " Fecha Fin ", "Enviar", "Principal"})
    EXPECT_TRUE(shows(text)) << text;
  // Asks for the second occurrence, which exists only if both date columns carry today's date.
  EXPECT_EQ(t.findText("2026/12/23", 2).has_value(), true) << "both dates start as today";
  EXPECT_TRUE(summaryRequests().empty());
}

// The quick ranges' strip is the bottom bar's artwork: each label stays over its
// own touch segment, clear of the dividers, and the last one clear of the strip's
// rounded right end; the five keep one size.
TEST_F(StatisticsScreenTest, QuickRangeLabelsStayOnTheirSegmentsClearOfTheRoundedEnd) {
  open();
  struct Segment {
    const char* label;
    float left, right;
  };
  for (const Segment& s : {Segment{"Ult.Dia", 5, 152}, Segment{"Ult.2 Dias", 152, 292}, Segment{"Ult.7 Dias", 292, 427},
                           Segment{"Ult.15 Dias", 427, 573}, Segment{"Ult.30 Dias", 573, kBarLabelsRight}}) {
    const auto found = t.findText(s.label);
    ASSERT_TRUE(found) << s.label;
    EXPECT_GE(found->x, s.left + 8) << s.label << ": clear of the divider on its left";
    EXPECT_LE(found->x + found->w, s.right - 8) << s.label;
    EXPECT_EQ(found->h, t.findText("Ult.Dia")->h) << s.label << ": the five at one size";
  }
}

// The type code picks the page and the label picks the digits. From 23 December 2026 10:00,
// fifteen days back is 8 December and thirty is 23 November; the one-day range has the seconds
// added as 00.
TEST_F(StatisticsScreenTest, QuickRangesSendTheirDigitsByDeviceType) {
  struct Case {
    const char* typeCode;
    const char* label;
    const char* path;
    const char* inicio;
    const char* fin;
  } cases[] = {
      {"ZELVO", "Ult.Dia", "datos_estadisticas_hash_consu.php/", "20261222100000", "20261223100000"},
      {"PERSI", "Ult.2 Dias", "datos_estadisticas_persi.php/", "202612211000", "202612231000"},
      {"CONSU", "Ult.7 Dias", "datos_estadisticas_consu.php/", "202612161000", "202612231000"},
      {"ZELVO", "Ult.15 Dias", "datos_estadisticas_hash_consu.php/", "202612081000", "202612231000"},
      {"CONSU", "Ult.30 Dias", "datos_estadisticas_consu.php/", "202611231000", "202612231000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Earlier cases sent a request too, so the log is emptied to let the count of one below hold
    // for this case.
    t.http().clearRequests();
    open(c.typeCode);
    ASSERT_TRUE(touchText(c.label));
    ASSERT_EQ(summaryRequests().size(), 1u);
    // Compares the whole URL, which fixes the order of the parameters and the encoding of the
    // password, as well as the dates.
    EXPECT_EQ(summaryRequests()[0], std::string("https://service.test/zelvo/estadisticas/") + c.path +
                                        "?&user=ana&newpass=Pw%269%20x&idzelvo=T1&inicio=" + c.inicio +
                                        "&fin=" + c.fin);
    EXPECT_FALSE(shows(" Seleccion de Fechas")) << "the date selection goes once a range is sent";
    EXPECT_FALSE(shows("Ult.2 Dias"));
  }
  // The raw and the encoded password are checked separately, since a logged URL would contain the
  // second and not the first.
  EXPECT_EQ(t.console().find(kPassword), std::string::npos);
  EXPECT_EQ(t.console().find("Pw%269"), std::string::npos);
}

// The code "0" belongs to none of the three summary pages. Touching a range still removes the date
// selection, but no request leaves and the title stays.
TEST_F(StatisticsScreenTest, UnknownDeviceTypeSendsNothing) {
  open("0");
  ASSERT_TRUE(touchText("Ult.7 Dias"));
  EXPECT_TRUE(summaryRequests().empty());
  EXPECT_FALSE(shows(" Seleccion de Fechas"));
  EXPECT_TRUE(shows("Estadisticas de Salon"));
}

// With no day picked, both dates are built from the clock's day. Start and end are then the same
// midnight, and the range is sent like that.
TEST_F(StatisticsScreenTest, EnviarWithoutPicksSendsTodayAtMidnightTwice) {
  open("PERSI");
  ASSERT_TRUE(touchText("Enviar"));
  ASSERT_EQ(summaryRequests().size(), 1u);
  EXPECT_NE(summaryRequests()[0].find("&inicio=20261223000000&fin=20261223000000"), std::string::npos)
      << summaryRequests()[0];
}

// Touching a heading names the active date and opens the calendar; the day touched next is written
// to that date as eight digits and closes it. Enviar then adds six zeros for midnight to each.
TEST_F(StatisticsScreenTest, CalendarPicksWriteEightDigitsAndCloseThePicker) {
  open("CONSU");
  ASSERT_TRUE(touchText(" Fecha Inicio"));
  EXPECT_EQ(screen().fechaactiva(), "fechainicio");
  ASSERT_TRUE(screen().calendario().isOpen());
  EXPECT_EQ(screen().calendario().menu.x(), 150);
  EXPECT_EQ(screen().calendario().menu.y(), 560);
  EXPECT_TRUE(shows("Diciembre 2026"));
  ASSERT_TRUE(touchText("<"));
  EXPECT_TRUE(shows("Noviembre 2026"));
  ASSERT_TRUE(touchText("5"));
  EXPECT_FALSE(screen().calendario().isOpen());
  auto start = t.findText("20261105");
  ASSERT_TRUE(start);
  // The digits have another width than the text they replace, so the check is on the middle of the
  // text: left edge plus half the width must stay at 207.5, give or take one pixel.
  EXPECT_NEAR(start->x + start->w / 2, 207.5, 1) << "recentred on its column";
  // The end: a later day of the same month, then one more pick replaces it.
  ASSERT_TRUE(touchText(" Fecha Fin "));
  EXPECT_EQ(screen().fechaactiva(), "fechafin");
  ASSERT_TRUE(touchText(" Fecha Fin "));  // a picker already open is replaced
  // No month arrow is touched here and the result is still 20261223, so the picker opens on the
  // current month and not on the November chosen for the start.
  ASSERT_TRUE(touchText("23"));
  EXPECT_TRUE(t.findText("20261223"));
  ASSERT_TRUE(touchText("Enviar"));
  ASSERT_EQ(summaryRequests().size(), 1u);
  EXPECT_NE(summaryRequests()[0].find("&inicio=20261105000000&fin=20261223000000"), std::string::npos)
      << summaryRequests()[0];
}

// Nothing compares the picked days with today or with each other: 2 January 2027 lies after the
// clock's date and serves as both start and end.
TEST_F(StatisticsScreenTest, SameDayTwiceAndFutureDaysAreSentAsPicked) {
  open("ZELVO");
  ASSERT_TRUE(touchText(" Fecha Inicio"));
  ASSERT_TRUE(touchText(">"));
  EXPECT_TRUE(shows("Enero 2027"));
  ASSERT_TRUE(touchText("2"));
  ASSERT_TRUE(touchText(" Fecha Fin "));
  // The arrow is needed again because the second picker starts at December 2026, not at the month
  // where the first was left.
  ASSERT_TRUE(touchText(">"));
  ASSERT_TRUE(touchText("2"));
  ASSERT_TRUE(touchText("Enviar"));
  ASSERT_EQ(summaryRequests().size(), 1u);
  EXPECT_NE(summaryRequests()[0].find("&inicio=20270102000000&fin=20270102000000"), std::string::npos);
}

// Follows a range to the end: the summary request, its sixteen fields on the screen, then the
// request for the graph with the same dates and the page size, and last the image in the scene.
TEST_F(StatisticsScreenTest, ThermostatSummaryWithItsBreakdownAndGraph) {
  t.http().reply(kSummary, reply());
  t.http().reply("http://graph.test/", kSvg);
  open("ZELVO");
  ASSERT_TRUE(touchText("Ult.7 Dias"));
  // Runs the virtual clock until the summary, the graph request that follows from it and the
  // drawing are done; the checks below depend on all three.
  t.settle();
  for (const char* text :
       {"Del 16/12/2026 10:00 al 23/12/2026 10:00", " Temperatura", "Temp. Maxima", "el 17/12 19:49", "21.1º",
        "Temp. Minima", "el 17/12 23:29", "15.5º", "Temp. Media", "17.9º", " Encendido", "51%", " Apagado", "50%",
        " Se ha encendido 3 veces durante 1h 0min un 51%", " Se ha apagado 2 veces durante 59min un 50%"})
    EXPECT_TRUE(shows(text)) << text;
  EXPECT_EQ(t.g().datos_temp.size(), 16u);
  EXPECT_EQ(t.g().datos_temp[9], "505");
  ASSERT_EQ(graphRequests().size(), 1u);
  EXPECT_EQ(graphRequests()[0],
            "http://graph.test/grafica5/?&user=ana&newpass=Pw%269%20x&idzelvo=T1&inicio=202612161000"
            "&fin=202612231000&ancho=972&alto=775");
  EXPECT_EQ(screen().graphState(), "cargada");
  EXPECT_TRUE(t.trt.alerts.shown.empty());
  EXPECT_EQ(t.console().find("Pw%269"), std::string::npos);
  // The graph request is logged as well, with the password replaced by asterisks while the user
  // and the device id stay readable.
  EXPECT_NE(t.console().find("/grafica5/?&user=ana&newpass=***&idzelvo=T1"), std::string::npos);
  // The page is drawn where the thermostat's graph goes.
  bool page = false;
  // The loaded graph is recognised by an image name that starts with "mem:". Without the flag a
  // scene with no such image would pass, because the position checks in the loop would simply not
  // run.
  for (const auto& c : t.trt.scene->drawList())
    if (c.kind == rt::DrawKind::Image && c.image.rfind("mem:", 0) == 0) {
      page = true;
      EXPECT_EQ(c.y, 570);
      EXPECT_EQ(c.h, 630);
      EXPECT_EQ(c.w, 740);
    }
  EXPECT_TRUE(page);
}

TEST_F(StatisticsScreenTest, OnOffLabelsOnlyOverFifteenPercent) {
  struct Case {
    const char* on;
    const char* off;
    bool onLabel, offLabel;
    const char* sentenceOn;
  } cases[] = {
      {"15", "85", false, true, " un 15%"}, {"16", "84", true, true, " un 16%"}, {"90", "10", true, false, " un 90%"},
      {"0", "0", false, false, " un 0%"},  // nothing recorded: an empty bar, 0 % both
      {"", "", false, false, " un 0%"},
  };
  t.http().reply("http://graph.test/", kSvg);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.on) + "/" + c.off);
    t.http().reply(kSummary, reply(c.on, c.off));
    open("ZELVO");
    ASSERT_TRUE(touchText("Ult.Dia"));
    t.settle();
    EXPECT_EQ(shows(" Encendido"), true);  // the heading
    int onPercent = 0, offPercent = 0;
    for (const VisibleText& v : t.texts()) {
      onPercent += v.text == " Encendido";
      offPercent += v.text == " Apagado";
    }
    EXPECT_EQ(onPercent, c.onLabel ? 2 : 1);
    EXPECT_EQ(offPercent, c.offLabel ? 1 : 0);
    auto sentence = t.findText(" Se ha encendido ");
    ASSERT_TRUE(sentence);
    EXPECT_NE(sentence->text.find(c.sentenceOn), std::string::npos) << sentence->text;
    EXPECT_EQ(t.allText().find("nan"), std::string::npos);
    EXPECT_EQ(t.allText().find("inf"), std::string::npos);
  }
}

TEST_F(StatisticsScreenTest, BlindsAndMeterBlocksAndTheirGraphSize) {
  struct Case {
    const char* typeCode;
    std::vector<const char*> texts;
    const char* page;
  } cases[] = {
      {"PERSI",
       {" Apertura", "Aper. Maxima", "21.1%", "Aper. Minima", "15.5%", "Aper. Media", "17.9%"},
       "/grafica5/graficapersi.php?&"},
      {"CONSU",
       {" Consumo", "Consumo Maximo", "21.1W", "Consumo Minima", "15.5W", "Consumo. Media", "17.9W"},
       "/grafica5/graficaconsu.php?&"},
  };
  t.http().reply(kSummary, reply());
  t.http().reply("http://graph.test/", kSvg);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typeCode);
    t.http().clearRequests();
    open(c.typeCode);
    ASSERT_TRUE(touchText("Ult.7 Dias"));
    t.settle();
    for (const char* text : c.texts) EXPECT_TRUE(shows(text)) << text;
    EXPECT_FALSE(shows(" Encendido"));
    ASSERT_EQ(graphRequests().size(), 1u);
    EXPECT_NE(graphRequests()[0].find(c.page), std::string::npos);
    EXPECT_NE(graphRequests()[0].find("&ancho=972&alto=1085"), std::string::npos) << graphRequests()[0];
  }
}

// Shows that the orientation is read when the reply arrives, not when the range is sent: the phone
// is turned after the tap and still no graph is requested.
TEST_F(StatisticsScreenTest, FlatPhoneShowsTheSummaryWithoutAGraph) {
  t.http().on(kSummary, rt::ScriptedHttp::Reply{.body = reply(), .delayMs = 1000});
  t.http().reply("http://graph.test/", kSvg);
  open("ZELVO");
  ASSERT_TRUE(touchText("Ult.7 Dias"));
  // The tap helper has advanced 200 ms of the reply's 1000, so nothing can be shown yet.
  EXPECT_FALSE(shows("Temp. Maxima"));
  t.trt.runtime().device.orientation = rt::Orientation::FaceUp;  // laid down while the reply travels
  t.advance(1500);
  EXPECT_TRUE(shows("Temp. Maxima"));
  EXPECT_TRUE(graphRequests().empty());
  // An empty state means that no graph load was begun; a finished load reads "cargada" and a
  // failed one "error".
  EXPECT_EQ(screen().graphState(), "");
}

TEST_F(StatisticsScreenTest, ALoadingSignStandsInTheGraphsBoxUntilThePageDraws) {
  t.http().reply(kSummary, reply());
  t.http().on("http://graph.test/", rt::ScriptedHttp::Reply{.body = kSvg, .delayMs = 2000});
  open("ZELVO");
  ASSERT_TRUE(touchText("Ult.7 Dias"));
  t.advance(100);
  ASSERT_TRUE(shows("Temp. Maxima"));
  auto sign = t.findText("Cargando grafica...");
  ASSERT_TRUE(sign);
  EXPECT_GT(sign->y, 570) << "inside the graph's box";
  EXPECT_LT(sign->y, 1200);
  EXPECT_EQ(screen().graphState(), "cargando");
  t.advance(2500);
  EXPECT_EQ(screen().graphState(), "cargada");
  EXPECT_FALSE(shows("Cargando grafica..."));
}

TEST_F(StatisticsScreenTest, LoadErrorShowsTheAlertAndKeepsTheSummary) {
  t.http().reply(kSummary, reply());
  t.http().on("http://graph.test/", rt::ScriptedHttp::Reply{.body = "oops", .status = 500});
  open("CONSU");
  ASSERT_TRUE(touchText("Ult.7 Dias"));
  t.settle();
  // The app's own alert, in the canvas; its log line as scripts read it.
  EXPECT_TRUE(t.trt.alerts.shown.empty()) << "no native alert";
  EXPECT_TRUE(shows("Error!"));
  EXPECT_TRUE(shows("Error 500 al cargar la pagina"));
  EXPECT_TRUE(shows(" OK"));
  EXPECT_NE(t.console().find("alert: Error!: Error 500 al cargar la pagina [OK]\n"), std::string::npos) << t.console();
  EXPECT_FALSE(shows("Cargando grafica...")) << "the loading sign goes with the error";
  EXPECT_EQ(screen().graphState(), "error");
  EXPECT_TRUE(shows("Consumo Maximo"));
  EXPECT_TRUE(shows("21.1W"));
  // The notice closes at a touch; the screen went on all along.
  ASSERT_TRUE(touchText(" OK"));
  EXPECT_FALSE(shows("Error!"));
}

// A reply of "&" and a lost connection end the same way: the notice, the title left in place, no
// values and no graph request.
TEST_F(StatisticsScreenTest, FailedRepliesShowTheNoticeAndNoSummary) {
  for (const bool transport : {false, true}) {
    SCOPED_TRACE(transport ? "transport error" : "no data");
    if (transport) {
      t.http().fail(kSummary);
    } else {
      t.http().reply(kSummary, "&");
    }
    t.http().clearRequests();
    open("ZELVO");
    ASSERT_TRUE(touchText("Ult.7 Dias"));
    t.settle();
    EXPECT_TRUE(t.hasText("Sin Estadisticas"));
    EXPECT_TRUE(t.hasText("No hemos podido obtener"));
    EXPECT_FALSE(shows("Temp. Maxima"));
    EXPECT_TRUE(graphRequests().empty());
    EXPECT_TRUE(shows("Estadisticas de Salon"));
    // Counted after everything has settled, so a retry by timer would show up here as a second
    // request.
    EXPECT_EQ(summaryRequests().size(), 1u) << "no request repeats";
  }
}

// The screen is left about 200 ms after sending, long before the reply is due at 3000 ms. The 4000
// ms that follow carry the clock past it, so the reply does arrive and has to be ignored: no
// values and no graph request on the new screen.
TEST_F(StatisticsScreenTest, ReplyAfterLeavingIsDropped) {
  t.http().on(kSummary, rt::ScriptedHttp::Reply{.body = reply(), .delayMs = 3000});
  open("ZELVO");
  ASSERT_TRUE(touchText("Ult.7 Dias"));
  EXPECT_TRUE(shows("Obteniendo estadisticas..."));
  ASSERT_TRUE(t.tapText("Ajustes"));
  t.advance(4000);
  EXPECT_NE(t.g().ventana, "estadisticas");
  EXPECT_FALSE(shows("Temp. Maxima"));
  EXPECT_TRUE(graphRequests().empty());
  // Open again: a fresh selection; leaving and coming back twice leaves one screen.
  open("ZELVO");
  open("ZELVO");
  EXPECT_TRUE(shows(" Seleccion de Fechas"));
  int titles = 0;
  for (const VisibleText& v : t.texts()) titles += v.text == "Estadisticas de Salon";
  EXPECT_EQ(titles, 1);
}

// A slow service, on a network bounded as the real client is: one summary open at
// a time, however often the screen is visited; a summary at 40 s is drawn on the
// build that waits; past the bound the failure is told once.
struct SlowStatisticsTest : StatisticsScreenTest {
  static constexpr int64_t kLateMs = 40000;
  SlowStatisticsTest() { t.http().setBound(rt::kReplyBoundMs); }
  void lateSummary() { t.http().on(kSummary, rt::ScriptedHttp::Reply{.body = reply(), .delayMs = kLateMs}); }
  void visitAndAsk(const char* label) {
    ASSERT_TRUE(t.tapText("Ajustes"));
    t.advance(500);
    open("ZELVO");
    ASSERT_TRUE(touchText(label));
  }
};

TEST_F(SlowStatisticsTest, ASummaryAt40sIsDrawnNotToldAsMissing) {
  lateSummary();
  open("ZELVO");
  ASSERT_TRUE(touchText("Ult.7 Dias"));
  t.advance(kLateMs - 5000);
  EXPECT_TRUE(shows("Obteniendo estadisticas..."));
  EXPECT_FALSE(t.hasText("Sin Estadisticas"));
  t.advance(6000);
  EXPECT_TRUE(shows("Temp. Maxima"));
  EXPECT_FALSE(t.hasText("Sin Estadisticas"));
  EXPECT_EQ(graphRequests().size(), 1u);
}

TEST_F(SlowStatisticsTest, VisitsWhileASummaryIsOpenSendNoOtherAndTheLastVisitGetsIt) {
  lateSummary();
  open("ZELVO");
  ASSERT_TRUE(touchText("Ult.7 Dias"));
  for (int i = 0; i < 3; ++i) visitAndAsk("Ult.7 Dias");
  EXPECT_EQ(summaryRequests().size(), 1u);
  t.advance(kLateMs);
  EXPECT_TRUE(shows("Temp. Maxima"));
  EXPECT_EQ(graphRequests().size(), 1u);
}

TEST_F(SlowStatisticsTest, AnotherRangeAskedWhileOneIsOpenIsSentOnceItLands) {
  lateSummary();
  open("ZELVO");
  ASSERT_TRUE(touchText("Ult.7 Dias"));
  visitAndAsk("Ult.15 Dias");
  visitAndAsk("Ult.30 Dias");
  ASSERT_EQ(summaryRequests().size(), 1u);
  t.advance(kLateMs);
  // The first lands for a build that no longer waits for it; the latest range goes.
  EXPECT_FALSE(shows("Temp. Maxima"));
  ASSERT_EQ(summaryRequests().size(), 2u);
  EXPECT_NE(summaryRequests()[1].find("&inicio=202611231000&fin=202612231000"), std::string::npos);
  t.advance(kLateMs);
  EXPECT_TRUE(shows("Temp. Maxima"));
  EXPECT_EQ(summaryRequests().size(), 2u);
}

TEST_F(SlowStatisticsTest, ASummaryPastTheBoundIsToldOnce) {
  t.http().hang(kSummary);
  open("ZELVO");
  ASSERT_TRUE(touchText("Ult.7 Dias"));
  t.advance(rt::kReplyBoundMs - 1000);
  EXPECT_FALSE(t.hasText("Sin Estadisticas"));
  t.advance(2000);
  EXPECT_TRUE(t.hasText("Sin Estadisticas"));
  ASSERT_TRUE(t.tapText("Pulse para cerrar"));
  t.advance(rt::kReplyBoundMs);
  EXPECT_FALSE(t.hasText("Sin Estadisticas"));
}

// The page size follows the phone's pixels: a 720 x 1280 phone, and one whose
// height makes a fractional thermostat page.
struct SmallPhoneTest : StatisticsScreenTest {
  // The size goes through the base constructor because the app is created and started there,
  // before this body runs.
  SmallPhoneTest() : StatisticsScreenTest(rt::TestRuntimeOptions{.device = {.pixelWidth = 720, .pixelHeight = 1280}}) {}
};

// The width sent is nine tenths of the phone's, 720 giving 648. The height is not rounded: at 2340
// pixels it goes out as 962.03125.
TEST_F(SmallPhoneTest, SendsThePhonesPixelSize) {
  t.http().reply(kSummary, reply());
  t.http().reply("http://graph.test/", kSvg);
  open("ZELVO");
  ASSERT_TRUE(touchText("Ult.7 Dias"));
  t.settle();
  ASSERT_EQ(graphRequests().size(), 1u);
  EXPECT_NE(graphRequests()[0].find("&ancho=648&alto=490"), std::string::npos) << graphRequests()[0];
  // Changed in the running app and picked up by the next range, so the pixel size is read anew for
  // each graph request.
  t.trt.runtime().device.pixelHeight = 2340;
  open("ZELVO");
  ASSERT_TRUE(touchText("Ult.7 Dias"));
  t.settle();
  // The log was not emptied between the two ranges, so the second request is the one at index 1.
  ASSERT_EQ(graphRequests().size(), 2u);
  EXPECT_NE(graphRequests()[1].find("&ancho=648&alto=962.03125"), std::string::npos) << graphRequests()[1];
}

// Measured with the real fonts, which the desktop closes when nothing has asked
// for them for a second: the next visit opens them again and shows its graph.
struct RealFonts {
  rt::SdlTextMetrics metrics{ZELVO_TEST_ASSETS};
};
struct RealFontsStatisticsTest : RealFonts, StatisticsScreenTest {
  RealFontsStatisticsTest() : StatisticsScreenTest(rt::TestRuntimeOptions{.metrics = &metrics}) {}
  // The page's image name once the graph has loaded.
  std::string visit() {
    open("ZELVO");
    EXPECT_TRUE(touchText("Ult.7 Dias"));
    t.settle();
    EXPECT_EQ(screen().graphState(), "cargada");
    for (const auto& c : t.trt.scene->drawList())
      if (c.kind == rt::DrawKind::Image && rt::MemoryImages::isMemoryName(c.image)) return c.image;
    return "";
  }
  std::optional<VisibleText> find(const std::string& text) const {
    for (const VisibleText& v : t.texts())
      if (v.text == text) return v;
    return std::nullopt;
  }
};

TEST_F(RealFontsStatisticsTest, LeavingDropsThePageAndTheNextVisitAfterTheFontsClosedShowsItsOwn) {
  t.http().reply(kSummary, reply());
  t.http().reply("http://graph.test/", kSvg);
  const std::string first = visit();
  ASSERT_FALSE(first.empty());
  std::optional<VisibleText> value = find("21.1º");
  ASSERT_TRUE(value);
  const float width = value->w, height = value->h;
  ASSERT_TRUE(t.tapText("Ajustes"));
  t.advance(500);
  EXPECT_EQ(t.trt.images.find(first), nullptr) << "the page's pixels outlive its screen";
  metrics.fonts().closeIdle(std::chrono::steady_clock::now() + std::chrono::milliseconds(rt::SdlFonts::kIdleMs));
  ASSERT_EQ(metrics.fonts().openFonts(), 0u);
  // Other values: texts not measured before, at the sizes of the closed fonts.
  t.http().reply(kSummary,
                 "#T1,11.2,el 18/12 19:49,15.5,el 17/12 23:29,17.9,3,2,1h 0min,59min,505,495"
                 ",Del 16/12/2026 10:00 al 23/12/2026 10:00,22,16,2000,0,");
  const std::string second = visit();
  EXPECT_FALSE(second.empty()) << "the graph is not shown again";
  EXPECT_NE(t.trt.images.find(second), nullptr);
  EXPECT_GT(metrics.fonts().openFonts(), 0u);
  value = find("11.2º");  // the same digits
  ASSERT_TRUE(value);
  EXPECT_NEAR(value->w, width, 2) << "measured by a font that is not the one closed";
  EXPECT_FLOAT_EQ(value->h, height);
}

}  // namespace
}  // namespace zelvo::test
