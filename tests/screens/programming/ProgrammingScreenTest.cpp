// The programming screen on the virtual clock: the data check and its fetch with a
// retry that the first good reply cancels, the week view's runs and labels, the day
// view's bars, the period and profile editors reached by touch, duplicate mode
// across rebuilds and leaving, the clear confirmation and its wait, and the
// tear-down cancelling every timer.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screens/programming/ProgrammeLayout.h"
#include "screens/programming/ProgrammingScreen.h"
#include "service/ProgrammeDay.h"
#include "shell/BottomBar.h"
#include "support/TestApp.h"

namespace zelvo::test {
namespace {

using namespace programmeLayout;

// Path fragments, not full paths: the same string registers a canned reply and later picks the
// matching requests out of the log, so both uses must keep matching the address the app asks for.
constexpr const char* kRead = "obtenerdatosprogramacion_hash.php";
constexpr const char* kProfiles = "obtenerrangosdetemperatura_hash.php";

// Night to 06:30 (2), comfort to 08:30 (1, 8 quarter hours), eco to 17:00 (0),
// comfort to 22:30 (1), night (2).
std::string workdayProgramme() {
  // One character per quarter hour, its digit being the profile: 26 + 8 + 34 + 22 + 6 = 96.
  // Character 26 ends at 26 / 4 = 06:30, 34 at 08:30, 68 at 17:00 and 90 at 22:30. Position checks
  // below rest on these sums, so a changed length moves them too.
  return std::string(26, '2') + std::string(8, '1') + std::string(34, '0') + std::string(22, '1') + std::string(6, '2');
}

// Builds an accepted reply: a status character, '#', the mode letter, then the days from Monday
// on, each closed by a comma. A '&' in place of the '#', as in "1&C", is how the tests stage a
// refusal.
std::string weekReply(const std::vector<std::string>& days, char first = '1') {
  std::string s{first, '#', 'C'};
  for (const auto& d : days) s += d + ",";
  return s;
}

// Fills in the device data the screen's data check looks for and registers a good week and profile
// set, so that a test only has to undo what it wants missing. Tests change these replies before
// open(), since the reads go out during it.
struct ProgrammingTest : ::testing::Test {
  ProgrammingTest() {
    // The empty fragment covers requests that have no reply of their own: they stay unanswered.
    // The replies registered after it take over for their paths.
    t.http().hang("");
    Datos& d = t.datos();
    d.user = "ana";
    d.pass = "pw";
    d.idzelvo = "T1";
    d.zona = "Salon";
    d.tempsel = 21;
    d.histe = "0.5";
    d.calref = "C";
    d.tipo_de_dispostivo = "ZELVO";
    t.trt.prefs.set("app", "ult_ventana", "principal");
    // Saturday left short by one: a day with 9 quarter hours of profile 3.
    week = std::vector<std::string>(5, workdayProgramme());
    // 87 + 9 = 96, a whole day: profile 2 until 21:45, then profile 3 until midnight. Nine quarter
    // hours is one more than the morning comfort run, which puts the two on either side of the
    // week view's label limit.
    week.push_back(std::string(87, '2') + std::string(9, '3'));
    week.push_back(std::string(96, '0'));
    t.http().reply(kRead, weekReply(week));
    // After "#," come pairs of profile number and value: 0 is 17, 1 is 21, 2 is 16 and so on up to
    // 9, which is 24.
    t.http().reply(kProfiles, "#,0,17,1,21,2,16,3,20,4,18,5,19,6,22,7,23,8,15,9,24,");
  }
  ProgrammingScreen& screen() { return *t.app->funcioneszelvo; }
  // The 800 ms are enough for the data check, the fetch 100 ms after it and the replies, yet short
  // of the 3500 ms retry and the 4000 ms refresh, so a test starts with one read of the week made.
  void open() {
    t.g().ventana = "zelvo";
    screen().escenaprincipal();
    t.advance(800);
  }
  // Matches by the start of the image name and keeps drawing order. "images/fondorango" therefore
  // gathers the swatches of all profiles, while a name given with its ".png" leaves out longer
  // names such as the week's scale.
  std::vector<rt::DrawCommand> images(const std::string& prefix) const {
    std::vector<rt::DrawCommand> out;
    for (const auto& c : t.trt.scene->drawList())
      if (c.kind == rt::DrawKind::Image && c.image.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  }
  // Whole-text comparison, so counting "21º" does not pick up "Temperatura: 21º" from the editor.
  std::vector<VisibleText> textsEqual(const std::string& s) const {
    std::vector<VisibleText> out;
    for (const auto& v : t.texts())
      if (v.text == s) out.push_back(v);
    return out;
  }
  // Days count from 1 for Monday to 7 for Sunday. With x = 660 the touch falls near the right end
  // of the row, inside its last run.
  void tapRow(int day, float x = 660) { t.tap(x, dayRowY(day) + 20); }
  size_t reads() const { return t.requests(kRead).size(); }

  // weekReply() returns a separate string, so changing this after the constructor has no effect on
  // the service until the reply is registered again.
  std::vector<std::string> week;
  TestApp t;
};

TEST_F(ProgrammingTest, WeekRowsRunsAndLabels) {
  open();
  EXPECT_EQ(t.datos().programacion_recibida_desde_db, 1);
  EXPECT_TRUE(t.hasText("Programacion de Salon"));
  EXPECT_TRUE(t.hasText("Modo Calefaccion"));
  EXPECT_TRUE(t.hasText("Seleccione el dia a Modificar "));
  for (const char* name : {"Borrar Prog.", "Completa", "Programacion", "Duplicar Dia", "Perfil Temp."})
    EXPECT_TRUE(t.hasText(name)) << name;

  const auto scales = images("images/escalatemperatura_para_semana.png");
  ASSERT_EQ(scales.size(), 7u);
  for (int d = 1; d <= 7; ++d) {
    // Rows are 122 apart: Monday's scale is at 1 * 122 + 205 = 327, Sunday's at 7 * 122 + 205 =
    // 1059.
    EXPECT_FLOAT_EQ(scales[size_t(d - 1)].y, float(d) * 122 + 205);
    EXPECT_FLOAT_EQ(scales[size_t(d - 1)].x, 30);
  }
  // Monday's five runs, each drawn with its profile's swatch.
  std::vector<rt::DrawCommand> monday;
  for (const auto& c : images("images/fondorango"))
    if (c.y == dayRowY(1)) monday.push_back(c);
  ASSERT_EQ(monday.size(), 5u);
  EXPECT_EQ(monday[1].image, "images/fondorango1.png");
  // Characters are placed counting from 1, so the comfort run that follows 26 night characters
  // starts at 27: 28 + 27 * 646 / 96 is about 209.7, and its 8 quarter hours are about 53.8 wide.
  EXPECT_FLOAT_EQ(monday[1].x, 28 + 27 * 646.0f / 96);
  EXPECT_FLOAT_EQ(monday[1].w, 8 * 646.0f / 96);
  EXPECT_FLOAT_EQ(monday[1].h, 35);
  EXPECT_EQ(images("images/3botones.png").size(), 1u);
  EXPECT_FLOAT_EQ(images("images/3botones.png")[0].y, 180);

  // Labels: the 8-quarter comfort run has none, the 22-quarter one has; Saturday's
  // 9 quarter hours of profile 3 are labelled, Sunday is one run across the row.
  EXPECT_EQ(textsEqual("21º").size(), 5u) << "one per weekday";
  EXPECT_EQ(textsEqual("20º").size(), 1u);
  EXPECT_EQ(textsEqual("17º").size(), 6u) << "five eco runs and Sunday";
  // Character 69 is the first of the evening comfort run, as 26 + 8 + 34 = 68 come before it. A
  // label left of that point would belong to the morning run.
  for (const auto& v : textsEqual("21º")) EXPECT_GT(v.x, weekSpanX(69)) << "not over the short morning run";
}

TEST_F(ProgrammingTest, DataCheckWaitsThenFetchesWithARetryTheFirstGoodReplyCancels) {
  t.datos().histe.reset();
  t.http().reply(kRead, "1&C");  // refused for now
  open();
  EXPECT_EQ(reads(), 0u) << "the data check waits for histe";
  EXPECT_TRUE(t.hasText("  Datos no encontrados....  "));
  EXPECT_FALSE(t.hasText("Programacion de Salon"));
  // The check keeps polling, so supplying the missing value is enough; the screen is not opened
  // again.
  t.datos().histe = "0.5";
  t.advance(200);
  EXPECT_TRUE(t.hasText("Programacion de Salon"));
  t.advance(100);
  EXPECT_EQ(reads(), 1u) << "100 ms after the data check";
  t.advance(3500);
  EXPECT_EQ(reads(), 2u) << "the retry";
  // The extra 500 ms carry the clock past a 4000 ms refresh as well, which shows that the refresh
  // sends no read of its own until a programme has arrived.
  t.advance(3500 + 500);
  EXPECT_EQ(reads(), 3u) << "only the retry asks while nothing has been received";
  t.http().reply(kRead, weekReply(week));
  t.advance(3500);
  const size_t after = reads();
  EXPECT_EQ(t.datos().programacion_recibida_desde_db, 1);
  // Twelve seconds hold three refreshes of 4000 ms. A retry still running every 3500 ms would add
  // three more reads, so the exact count proves that it was cancelled.
  t.advance(4000 * 3);
  EXPECT_EQ(reads(), after + 3) << "only the week refresh asks once the retry is cancelled";
  EXPECT_TRUE(t.hasText("Seleccione el dia a Modificar "));
  EXPECT_FALSE(t.hasText("  Datos no encontrados....  "));
}

TEST_F(ProgrammingTest, AServiceThatHangsHoldsOneReadOfEachKindOpen) {
  // The retry every 3500 ms and the week refresh every 4000 ms both ask; while
  // the first reads hang, neither sends another.
  t.http().hang(kRead);
  t.http().hang(kProfiles);
  open();
  // Long enough for 11 retries and 10 refreshes, each of which would send another read if an open
  // one did not hold it back.
  t.advance(40000);
  EXPECT_EQ(reads(), 1u);
  EXPECT_EQ(t.requests(kProfiles).size(), 1u);
  EXPECT_EQ(t.http().open(), 2u);
}

TEST_F(ProgrammingTest, NoDeviceSelected) {
  t.datos().idzelvo.reset();
  // Counted before opening, so timers that belong to other parts of the app do not matter: the
  // screen must add none when it shows the notice.
  const size_t timers = t.trt.timers->size();
  open();
  EXPECT_TRUE(t.hasText("No hay Zelvo Asociado"));
  EXPECT_TRUE(t.hasText(" No encontramos ningun dispositivo "));
  EXPECT_EQ(t.trt.timers->size(), timers);
  t.advance(8000);
  EXPECT_EQ(reads(), 0u);
}

TEST_F(ProgrammingTest, TearDownCancelsEveryTimerAndALateAnswerDoesNothing) {
  const size_t timers = t.trt.timers->size();
  open();
  ASSERT_TRUE(t.tapText("Borrar Prog."));
  EXPECT_TRUE(t.hasText(" ¿Quiere Borrar Todos  "));
  t.app->funcionesbotonesinferiores->limpiarprevia();
  // Back to the count from before open(): the retry, the refresh and the wait for the answer are
  // all gone, though the question was still pending.
  EXPECT_EQ(t.trt.timers->size(), timers);
  screen().borrarescenaprincipal();  // harmless twice
  // The answer is left where the confirmation's wait would look for it. Ten seconds would give
  // that wait ten chances to send the clearing request, had it survived the tear-down.
  t.datos().respuesta = "SI";
  const size_t before = t.requests().size();
  t.advance(10000);
  EXPECT_EQ(t.requests().size(), before);
  EXPECT_TRUE(t.requests("limpiarprogramacion").empty());
}

TEST_F(ProgrammingTest, ClearConfirmation) {
  open();
  ASSERT_TRUE(t.tapText("Borrar Prog."));
  ASSERT_TRUE(t.tapText(" NO"));
  t.advance(1000);
  EXPECT_TRUE(t.requests("limpiarprogramacion").empty()) << "NO sends nothing";
  // The wait consumes the answer. Left in place, it would be taken as the reply to the next
  // question.
  EXPECT_FALSE(t.datos().respuesta);

  t.advance(300);
  ASSERT_TRUE(t.tapText("Borrar Prog."));
  ASSERT_TRUE(t.tapText(" SI"));
  EXPECT_TRUE(t.requests("limpiarprogramacion").empty()) << "checked every 1000 ms";
  // Registered after the touch and still in time, because the touch only records the answer and
  // the request leaves at the next check.
  t.http().reply("limpiarprogramacion", "#");
  t.advance(1000);
  EXPECT_EQ(t.requests("limpiarprogramacion").size(), 1u);
  EXPECT_TRUE(t.hasText("Borrar Programacion"));
  EXPECT_TRUE(t.hasText(" Toda la programacion Semanal "));
  // Clearing sends no publiestado, and neither does duplicating a day; saving a period or a
  // profile sends one.
  EXPECT_TRUE(t.requests("publiestado").empty());
}

TEST_F(ProgrammingTest, DayViewBarsAndTheEditorTheyOpen) {
  open();
  tapRow(1);
  EXPECT_EQ(screen().currentState(), "bloquedia");
  EXPECT_EQ(screen().ndia(), 1);
  EXPECT_TRUE(t.hasText("Introduzca o Ajuste el Horario de Funcionamiento"));
  EXPECT_TRUE(t.hasText("Lunes"));
  EXPECT_FALSE(t.hasText("Perfil Temp.")) << "the action bar is gone";
  ASSERT_EQ(images("images/escalatemperatura.png").size(), 1u);
  EXPECT_FLOAT_EQ(images("images/escalatemperatura.png")[0].x, 32);
  EXPECT_FLOAT_EQ(images("images/escalatemperatura.png")[0].y, 264);

  const auto bars = images("images/fondorango");
  std::vector<rt::DrawCommand> day;
  // Bars of the day view stand on a common base line, so their lower edge tells them from other
  // swatches drawn with the same images.
  for (const auto& b : bars)
    if (b.y + b.h == kBaseY) day.push_back(b);
  ASSERT_EQ(day.size(), 5u);
  // Again counted from 1: the eco run follows 26 + 8 = 34 characters and starts at the 35th, here
  // on a scale 643 wide that begins at 31.
  EXPECT_FLOAT_EQ(day[2].x, 31 + 35 * 643.0f / 96);
  // Comfort, at 21, is the day's highest value and takes the full 211; eco gets 211 * 17 / 21,
  // about 170.8.
  EXPECT_FLOAT_EQ(day[2].h, 211 * 17.0f / 21) << "heights by the day's highest value";
  EXPECT_FLOAT_EQ(day[1].h, 211);
  // Labels: bold 24 over the long runs, none over the 8 and 6 quarter-hour ones.
  const auto labels21 = textsEqual("21º");
  ASSERT_EQ(labels21.size(), 1u);
  EXPECT_TRUE(t.hasText("16º") && t.hasText("17º"));

  // The row's touch opened a new period.
  EXPECT_TRUE(t.hasText("Seleccion de Horario "));
  EXPECT_EQ(textsEqual("00").size(), 2u);
  EXPECT_EQ(textsEqual(":00").size(), 2u);
  EXPECT_TRUE(t.hasText("Perfil: Eco"));

  // The comfort bar of characters 27 to 34: 06:30 to 08:30.
  t.tap(day[1].x + day[1].w / 2, 300);
  EXPECT_TRUE(t.hasText("Perfil: Confort"));
  EXPECT_TRUE(t.hasText("Temperatura: 21º"));
  // The run covers characters 27 to 34. Its start is the 26 quarter hours before it, 6 h 30, and
  // its end the 34 up to and including its last, 8 h 30.
  EXPECT_EQ(textsEqual("06").size(), 1u);
  EXPECT_EQ(textsEqual("08").size(), 1u);
  EXPECT_EQ(textsEqual(":30").size(), 2u);
  // The last bar ends on character 96: 24:00.
  t.tap(day[4].x + day[4].w / 2, 460);
  // 96 / 4 = 24, so the end of the day reads 24 and does not wrap to 00. The start is 90 / 4 =
  // 22:30.
  EXPECT_EQ(textsEqual("24").size(), 1u);
  EXPECT_EQ(textsEqual("22").size(), 1u);

  // Two refresh periods: a refresh still running would have drawn the week over the day view and
  // its editor.
  t.advance(8000);
  EXPECT_EQ(screen().currentState(), "bloquedia") << "the week refresh stays stopped";
  EXPECT_TRUE(t.hasText("Seleccion de Horario "));
}

TEST_F(ProgrammingTest, SmallAndLargeLabelsAndADayWithoutScale) {
  // 9 + 11 + 12 + 64 = 96. The runs of 11 and 12 sit on both sides of the step from the small
  // label to the large one.
  week[0] = std::string(9, '3') + std::string(11, '1') + std::string(12, '4') + std::string(64, '2');
  week[1] = std::string(96, '0');
  t.http().reply(kRead, weekReply(week));
  // Profile 0 is worth 0 here, so Tuesday, made of that profile alone, has 0 as its highest value
  // and offers nothing to scale the bars by.
  t.http().reply(kProfiles, "#,0,0,1,21,2,16,3,20,4,18,");
  open();
  tapRow(1);
  auto sizeOf = [&](const std::string& s) {
    for (const auto& c : t.trt.scene->drawList())
      if (c.kind == rt::DrawKind::Text && c.text == s) return c.fontSize;
    // A text that is not drawn gives 0, which fails against the expected 18 or 24.
    return 0.0f;
  };
  EXPECT_FLOAT_EQ(sizeOf("20º"), 18) << "9 quarter hours";
  EXPECT_FLOAT_EQ(sizeOf("21º"), 18) << "11 quarter hours";
  EXPECT_FLOAT_EQ(sizeOf("18º"), 24) << "12 quarter hours";

  t.tapText("Atras");
  t.advance(800);
  tapRow(2);
  std::vector<rt::DrawCommand> day;
  for (const auto& b : images("images/fondorango"))
    if (b.y + b.h == kBaseY) day.push_back(b);
  ASSERT_EQ(day.size(), 1u);
  EXPECT_FLOAT_EQ(day[0].h, kBarHeightWithoutScale) << "highest value 0";
  EXPECT_TRUE(t.hasText("0º"));
}

TEST_F(ProgrammingTest, PeriodEditorRefusesThenSendsAndRebuilds) {
  open();
  tapRow(7);
  EXPECT_EQ(screen().ndia(), 7);
  // The clock has not moved since the day was tapped. tapText() only tells that the text was there
  // to touch; the editor itself ignores the touch.
  ASSERT_TRUE(t.tapText("Confirmar"));
  EXPECT_FALSE(t.hasText(" Horario Incorrecto")) << "within 100 ms of the day tap";
  t.advance(300);
  ASSERT_TRUE(t.tapText("Confirmar"));
  EXPECT_TRUE(t.hasText(" Horario Incorrecto")) << "00:00-00:00";
  EXPECT_TRUE(t.requests("anadir_dia").empty());
  EXPECT_EQ(screen().currentState(), "bloquedia");
  t.advance(300);
  t.tap(380, 700);  // close the notice
  EXPECT_FALSE(t.hasText(" Horario Incorrecto"));
  t.advance(300);
  // 00:00 to 02:00 with "Noche": end hour up twice, profile right twice.
  const float endHourX = PeriodEditor::kButtonsX + 2.5f * PeriodEditor::kFieldW;
  // The fields are start hour, start minute, end hour and end minute, so 2.5 field widths in is
  // the middle of the third. The pauses between touches keep each one clear of the 100 ms in which
  // a repeated touch is ignored.
  t.tap(endHourX, PeriodEditor::kUpY + 20);
  t.advance(200);
  t.tap(endHourX, PeriodEditor::kUpY + 20);
  t.advance(200);
  t.tap(645, PeriodEditor::kArrowsY + 35);
  t.advance(200);
  t.tap(645, PeriodEditor::kArrowsY + 35);
  t.advance(200);
  EXPECT_TRUE(t.hasText("Perfil: Noche"));
  EXPECT_EQ(textsEqual("02").size(), 1u);
  t.http().reply("anadir_dia", "#");
  ASSERT_TRUE(t.tapText("Confirmar"));
  const auto writes = t.requests("anadir_dia");
  ASSERT_EQ(writes.size(), 1u);
  // The whole day is sent, not just the period: 00:00 to 02:00 replaces the first 8 characters of
  // Sunday with profile 2 and leaves the other 88, 96 in total. Writes count days from 0, so day 7
  // goes out as dia=6.
  EXPECT_NE(writes[0].find("&dia=6&programacion_dia=22222222" + std::string(88, '0') + "&modo=C"), std::string::npos)
      << writes[0];
  EXPECT_EQ(screen().currentState(), "normal");
  EXPECT_EQ(screen().ndia(), 1);
  t.advance(800);
  EXPECT_TRUE(t.hasText("Datos enviados"));
  EXPECT_TRUE(t.hasText("Seleccione el dia a Modificar "));
  EXPECT_EQ(t.requests("publiestado").size(), 1u);
}

TEST_F(ProgrammingTest, AReadWhileSundayShowsAsksForDaySeven) {
  t.http().reply(kRead, "1&C");
  // With the flag and the days already in place the week is drawn although the service refuses
  // each read, which leaves the retry running when the day view opens.
  t.datos().programacion_recibida_desde_db = 1;  // an earlier device's programme
  t.g().prog_dia.assign(week.begin(), week.end());
  open();
  tapRow(7);
  t.http().clearRequests();
  t.advance(3500);
  const auto asked = t.requests(kRead);
  ASSERT_EQ(asked.size(), 1u) << "the retry; the refresh is stopped";
  // Reads number the days from 1, so Sunday is dia=7 here, while the same day is dia=6 in a write.
  // The two must not share one conversion.
  EXPECT_NE(asked[0].find("&dia=7&modo=C"), std::string::npos);
}

TEST_F(ProgrammingTest, DuplicateModeSurvivesLeavingAndCopiesOriginOntoDestination) {
  open();
  ASSERT_TRUE(t.tapText("Duplicar Dia"));
  EXPECT_TRUE(t.hasText("Duplicar Programacion"));
  EXPECT_TRUE(screen().copying());
  t.app->funcionesbotonesinferiores->limpiarprevia();
  open();
  EXPECT_TRUE(screen().copying()) << "across leaving the screen";
  t.advance(300);
  tapRow(3);
  EXPECT_EQ(screen().currentState(), "normal") << "the tap is the origin, not the day view";
  EXPECT_EQ(screen().copySource(), 3);
  EXPECT_TRUE(t.hasText("Dia origen"));
  // The refresh redraws the rows between the two taps; the chosen origin has to outlive that
  // redraw.
  t.advance(4000);  // a week refresh in between
  // The 5 ms delay leaves a moment in which the notice shown at the touch can be seen before the
  // one for the reply takes its place.
  t.http().on("copiarprogramacion", {.body = "#", .delayMs = 5});
  t.advance(300);
  tapRow(6);
  const auto copies = t.requests("copiarprogramacion");
  ASSERT_EQ(copies.size(), 1u);
  // Rows 3 and 6 become dia1=2 and dia2=5, counted from 0 as in the other writes.
  EXPECT_NE(copies[0].find("&dia1=2&dia2=5&modo=C"), std::string::npos);
  // The mode ends with the second touch, before the reply has come.
  EXPECT_FALSE(screen().copying());
  EXPECT_FALSE(screen().copySource());
  EXPECT_TRUE(t.hasText("Datos Duplicados"));
  t.advance(10);
  EXPECT_TRUE(t.hasText("Programacion Duplicada ")) << "the reply's notice replaces it";
  EXPECT_TRUE(t.requests("publiestado").empty());

  // The same day twice copies it onto itself.
  t.advance(800);
  ASSERT_TRUE(t.tapText("Duplicar Dia"));
  t.advance(300);
  // Closes the notice that entering the mode puts up, so that the next touch reaches a row.
  t.tap(380, 700);
  t.advance(300);
  tapRow(2);
  t.advance(300);
  tapRow(2);
  // The log was not cleared, so the first copy still counts and this one is at index 1.
  ASSERT_EQ(t.requests("copiarprogramacion").size(), 2u);
  EXPECT_NE(t.requests("copiarprogramacion")[1].find("&dia1=1&dia2=1&"), std::string::npos);
}

TEST_F(ProgrammingTest, ProfileEditorReloadsStoredValuesAndSaves) {
  open();
  ASSERT_TRUE(t.tapText("Perfil Temp."));
  EXPECT_EQ(screen().currentState(), "perfil");
  EXPECT_TRUE(t.hasText("Seleccion de Perfil de Temperatura"));
  EXPECT_TRUE(t.hasText("Temperatura Seleccionada"));
  EXPECT_FALSE(t.hasText("Seleccione el dia a Modificar "));
  // The list writes a space before the degree sign and the selected value does not, which lets the
  // checks tell "17 º" from "17º".
  for (const char* row : {"17 º", "21 º", "24 º"}) EXPECT_TRUE(t.hasText(row)) << row;
  EXPECT_EQ(images("images/fondorango").size(), 11u) << "ten rows and the selected swatch";
  EXPECT_TRUE(t.hasText("17º"));

  const float y = ProfileEditor::kValueY - 6 + 44;
  t.tap(555, y);  // "mas"
  t.advance(200);
  t.tap(660, y);  // "masmin"
  t.advance(200);
  // "mas" adds 1 and "masmin" adds 0.1: 17 + 1 + 0.1 = 18.1.
  EXPECT_TRUE(t.hasText("18.1º"));
  t.tap(660, ProfileEditor::kSelectedY + 35);  // right arrow: Confort, stored 21
  t.advance(200);
  EXPECT_TRUE(t.hasText("21º"));
  // Changing profile drops an unsaved edit, since the value is loaded again from the stored ones
  // on each change.
  t.tap(60, ProfileEditor::kSelectedY + 35);  // back to Eco: the stored value, not 18.1
  t.advance(200);
  EXPECT_TRUE(t.hasText("17º"));
  EXPECT_FALSE(t.hasText("18.1º"));

  t.advance(8000);
  EXPECT_EQ(screen().currentState(), "perfil") << "the refresh does not draw over the editor";
  EXPECT_FALSE(t.hasText("Seleccione el dia a Modificar "));

  t.tap(165, y);  // "menos"
  t.advance(200);
  t.http().reply("cambiar_perfil", "#");
  ASSERT_TRUE(t.tapText("Guardar"));
  const auto writes = t.requests("cambiar_perfil");
  ASSERT_EQ(writes.size(), 1u);
  // One step down from the stored 17, sent as a plain 16 without decimals. The earlier 18.1 must
  // leave no trace here.
  EXPECT_NE(writes[0].find("&idperfil=0&temp=16"), std::string::npos);
  EXPECT_EQ(screen().currentState(), "normal");
  t.advance(800);
  EXPECT_TRUE(t.hasText(" El cambio de la temperatura  "));
  EXPECT_EQ(t.requests("publiestado").size(), 1u);
}

// A profile read that failed leaves the values unknown: "--", steps that do
// nothing, and "Guardar" refused, so Eco never becomes 0 ºC.
TEST_F(ProgrammingTest, AProfileValueNeverReceivedIsNotSaved) {
  t.http().fail(kProfiles);
  // Also drops any values already held, since the editor would otherwise have something to show
  // despite the failed read.
  t.g().perfil_temperatura.clear();
  open();
  t.advance(3000);
  ASSERT_TRUE(t.tapText("Perfil Temp."));
  t.advance(200);
  EXPECT_TRUE(t.hasText("--º"));
  const float y = ProfileEditor::kValueY - 6 + 44;
  t.tap(555, y);  // "mas"
  t.advance(200);
  EXPECT_TRUE(t.hasText("--º")) << "no step from an unknown value";
  t.http().reply("cambiar_perfil", "#");
  ASSERT_TRUE(t.tapText("Guardar"));
  t.advance(200);
  EXPECT_TRUE(t.requests("cambiar_perfil").empty());
  EXPECT_TRUE(t.hasText("Valor Desconocido"));
  EXPECT_EQ(screen().currentState(), "perfil") << "the editor stays open";
}

// A day the programme reply did not carry whole is shown as not received, and a
// period for it is refused: writing it would replace the service's day with
// quarter hours the app never received. The other days work as before.
TEST_F(ProgrammingTest, ADayNotReceivedIsShownSoAndCannotBeSaved) {
  // Three ways for a day to be incomplete: absent, 95 characters long, or 96 long with one that is
  // not a digit. A check of the length alone would let the last one through.
  struct Case {
    const char* what;
    int day;
    std::string reply;
  } cases[] = {
      {"six days", 7, weekReply({week.begin(), week.end() - 1})},
      {"Saturday cut to 95 digits", 6,
       weekReply({week[0], week[1], week[2], week[3], week[4], week[5].substr(1), week[6]})},
      {"a letter in Wednesday", 3,
       weekReply({week[0], week[1], "x" + week[2].substr(1), week[3], week[4], week[5], week[6]})},
  };
  const float endHourX = PeriodEditor::kButtonsX + 2.5f * PeriodEditor::kFieldW;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t.http().clearRequests();
    t.http().reply(kRead, c.reply);
    open();
    const auto missing = textsEqual("Dia no recibido");
    ASSERT_EQ(missing.size(), 1u) << "on that day's row only";
    // The text must lie within the band of that day's row, so a gap in one day is not reported on
    // another.
    EXPECT_GE(missing[0].y, dayRowY(c.day));
    EXPECT_LT(missing[0].y, dayRowY(c.day) + kRowScaleH);

    tapRow(c.day);
    ASSERT_EQ(screen().currentState(), "bloquedia");
    EXPECT_TRUE(t.hasText("Dia no recibido"));
    EXPECT_TRUE(t.hasText("No se puede modificar"));
    for (const auto& b : images("images/fondorango")) EXPECT_NE(b.y + b.h, kBaseY) << "no bars";
    t.advance(200);
    // A valid period on purpose: with 00:00-00:00 the refusal could come from the time check and
    // would prove nothing about the missing day.
    t.tap(endHourX, PeriodEditor::kUpY + 20);  // 00:00-01:00, a good period
    t.advance(200);
    ASSERT_TRUE(t.tapText("Confirmar"));
    EXPECT_TRUE(t.hasText("Dia No Recibido"));
    EXPECT_TRUE(t.hasText(" programacion de este dia "));
    t.advance(5000);
    EXPECT_TRUE(t.requests("anadir_dia").empty());
    EXPECT_TRUE(t.requests("publiestado").empty());
    EXPECT_EQ(screen().currentState(), "bloquedia") << "the editor stays open";
    t.tap(380, 700);  // close the notice
    t.advance(300);
    // Returns to the week view so the next case starts from there; the app is shared by all three.
    ASSERT_TRUE(t.tapText("Atras"));
    t.advance(300);
  }

  // Monday was received: its period goes out as before, on top of Monday as received.
  open();
  tapRow(1);
  t.advance(200);
  t.tap(endHourX, PeriodEditor::kUpY + 20);
  t.advance(200);
  t.http().reply("anadir_dia", "#");
  ASSERT_TRUE(t.tapText("Confirmar"));
  const auto writes = t.requests("anadir_dia");
  ASSERT_EQ(writes.size(), 1u);
  // 00:00 to 01:00 with Eco is four characters of profile 0, followed by Monday's remaining 92 as
  // received.
  EXPECT_NE(writes[0].find("&dia=0&programacion_dia=0000" + week[0].substr(4) + "&modo=C"), std::string::npos)
      << writes[0];
  t.advance(800);
  EXPECT_TRUE(t.hasText("Datos enviados"));
  EXPECT_EQ(t.requests("publiestado").size(), 1u);
}

// A profile reply that carries only some profiles leaves the others unknown, as a
// failed read does: no label, "--", and "Guardar" refused; a profile carried saves.
TEST_F(ProgrammingTest, AProfileTheReplyDidNotCarryIsNotSaved) {
  t.http().reply(kProfiles, "#,0,17,1,21,");
  open();
  EXPECT_TRUE(t.hasText("17º"));
  EXPECT_TRUE(t.hasText("21º"));
  EXPECT_FALSE(t.hasText("0º")) << "the night runs of profile 2 carry no made-up value";
  ASSERT_TRUE(t.tapText("Perfil Temp."));
  t.advance(200);
  EXPECT_TRUE(t.hasText("17 º"));
  EXPECT_TRUE(t.hasText("21 º"));
  // Ten profiles less the two in the reply. The selected value is drawn as one text with its
  // degree sign and is not counted.
  EXPECT_EQ(textsEqual("--").size(), 8u) << "profiles 2 to 9";
  // The arrows wrap around: left from the first profile reaches the last, and right from there
  // comes back to Eco.
  t.tap(60, ProfileEditor::kSelectedY + 35);  // left arrow from Eco: Perfil 10
  t.advance(200);
  EXPECT_EQ(screen().currentState(), "perfil");
  EXPECT_TRUE(t.hasText("--º"));
  t.http().reply("cambiar_perfil", "#");
  ASSERT_TRUE(t.tapText("Guardar"));
  t.advance(200);
  EXPECT_TRUE(t.hasText("Valor Desconocido"));
  EXPECT_TRUE(t.requests("cambiar_perfil").empty());
  t.tap(380, 700);  // close the notice
  t.advance(300);

  t.tap(660, ProfileEditor::kSelectedY + 35);  // right arrow: back to Eco
  t.advance(200);
  EXPECT_TRUE(t.hasText("17º"));
  ASSERT_TRUE(t.tapText("Guardar"));
  const auto writes = t.requests("cambiar_perfil");
  ASSERT_EQ(writes.size(), 1u);
  // An unchanged value can be saved too; what matters is that it was received.
  EXPECT_NE(writes[0].find("&idperfil=0&temp=17"), std::string::npos);
}

TEST_F(ProgrammingTest, BlindsController) {
  Datos& d = t.datos();
  d.tipo_de_dispostivo = "PERSI";
  // A blinds controller has neither value, and the data check must not wait for them as it does
  // for histe with a thermostat.
  d.histe.reset();
  d.calref.reset();
  t.trt.prefs.set("app", "ult_ventana", "persi");
  t.http().reply(kProfiles, "#,0,0,1,100,2,20,3,70,4,50,");
  // 30 quarter hours of profile 0, until 07:30, then 66 of profile 1, which is worth 100 here: one
  // long "100%" run per day, hence seven labels.
  week.assign(7, std::string(30, '0') + std::string(66, '1'));
  t.http().reply(kRead, weekReply(week));
  open();
  EXPECT_TRUE(t.hasText("Programacion de Salon"));
  EXPECT_FALSE(t.hasText("Modo ")) << "no heating/cooling line";
  ASSERT_FALSE(t.requests(kRead).empty());
  // With no calref set, the read still has to name a mode, and it goes out as C.
  EXPECT_NE(t.requests(kRead)[0].find("&modo=C"), std::string::npos);
  EXPECT_EQ(textsEqual("100%").size(), 7u);
  ASSERT_TRUE(t.tapText("Perfil Temp."));
  EXPECT_TRUE(t.hasText("Seleccion de Perfil de Apertura"));
  EXPECT_TRUE(t.hasText("Apertura Seleccionada"));
  EXPECT_TRUE(t.hasText("100 %"));
}

}  // namespace
}  // namespace zelvo::test
