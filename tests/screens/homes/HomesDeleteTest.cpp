/*
 * Deletes homes through the homes screen, one by one from their rows or all at once, and checks
 * what is left. A test taps a drawn button, answers the question with h.answer, which also lets
 * the question's 1000 ms wait run, and then reads the stored rows, the credentials, the account
 * held in t.datos() and the window in t.g().ventana. Store and memory are compared separately
 * because a deletion has to reach both. While a home remains the homes screen stays; with none
 * left the app moves to addzelvo.
 */
#include <gtest/gtest.h>

#include "screens/homes/HomesFixture.h"

namespace zelvo::test {
namespace {

// Homes are seeded before the section opens, so the list is built with both rows: ana current
// ("1"), bob not ("0").
struct HomesDeleteTest : HomesTest {
  void SetUp() override {
    h.seed("ana", "pw-ana", "Casa", "1");
    h.seed("bob", "pw-bob", "Piso", "0");
    h.open("seleccion");
  }
};

TEST_F(HomesDeleteTest, BorrarHeldDownNeitherChoosesTheRowNorAsksTwice) {
  auto b = h.deleteButtonOf("Piso   bob");
  ASSERT_TRUE(b);
  const float x = b->x + b->w / 2, y = b->y + b->h / 2;
  // Serial of the notices before the touch: exactly one more afterwards means the three-second
  // hold asked once.
  const uint64_t before = t.app->notices->serial();
  t.http().clearRequests();
  t.press(x, y);
  for (int i = 0; i < 30; ++i) {
    t.advance(100);
    t.move(x + float(i % 3), y);  // a finger never quite still
  }
  t.release(x, y);
  EXPECT_EQ(t.app->notices->serial(), before + 1);
  EXPECT_TRUE(h.exact("Borrar Vivienda"));
  EXPECT_EQ(h.rows(), (std::vector<std::string>{"ana||1|Casa", "bob||0|Piso"}));
  EXPECT_EQ(t.g().ventana, "usuarios");
  EXPECT_TRUE(t.requests().empty());  // no start sequence ran
  // The question still waits; "NO" changes nothing.
  h.answer("NO");
  EXPECT_EQ(h.rows(), (std::vector<std::string>{"ana||1|Casa", "bob||0|Piso"}));
  EXPECT_EQ(h.credential("bob"), "pw-bob");
  EXPECT_TRUE(h.exact("Piso   bob"));
}

TEST_F(HomesDeleteTest, BorrarWithin400msOfTheLastTouchDoesNotAsk) {
  // 300 ms is inside the 400 ms limit of "Borrar" but past the 150 ms one of a row, so a touch
  // that fell through would choose bob and show up below.
  t.g().pretime = t.trt.clock.now() - 300;
  const uint64_t before = t.app->notices->serial();
  h.tapDelete("Piso   bob");
  EXPECT_EQ(t.app->notices->serial(), before);
  // Nor did the touch fall through to the row.
  EXPECT_EQ(h.rows(), (std::vector<std::string>{"ana||1|Casa", "bob||0|Piso"}));
  EXPECT_EQ(t.g().ventana, "usuarios");
}

TEST_F(HomesDeleteTest, DeletingAnotherHomeKeepsTheCurrentOne) {
  h.tapDelete("Piso   bob");
  h.answer("SI");
  EXPECT_EQ(h.rows(), std::vector<std::string>{"ana||1|Casa"});
  EXPECT_FALSE(h.credential("bob"));
  EXPECT_EQ(h.credential("ana"), "pw-ana");
  EXPECT_TRUE(h.exact("Datos Eliminados"));
  EXPECT_FALSE(h.exact("Piso   bob"));
  EXPECT_TRUE(h.exact("Casa   ana"));
  EXPECT_EQ(t.datos().user, "ana");
  EXPECT_EQ(t.datos().usuarios, std::vector<std::string>{"ana"});
  EXPECT_EQ(t.g().ventana, "usuarios");
}

TEST_F(HomesDeleteTest, DeletingTheCurrentHomeMakesTheFirstRowLeftCurrent) {
  // Set by hand, since the service answers without data here; otherwise the checks that they are
  // cleared would prove nothing.
  t.datos().idzelvo = "Z-ana";
  t.datos().zona = "Salon";
  h.tapDelete("Casa   ana");
  h.answer("SI");
  // bob becomes current in memory while his row keeps its "0": being the first row left is enough.
  EXPECT_EQ(h.rows(), std::vector<std::string>{"bob||0|Piso"});
  EXPECT_FALSE(h.credential("ana"));
  EXPECT_EQ(t.datos().user, "bob");
  EXPECT_EQ(t.datos().pass, "pw-bob");
  EXPECT_TRUE(h.exact(" La Vivienda Actual es: Piso"));
  // The deleted home's device is not left selected.
  EXPECT_FALSE(t.datos().idzelvo);
  EXPECT_FALSE(t.datos().zona);
  EXPECT_TRUE(h.exact("Datos Eliminados"));
}

TEST_F(HomesDeleteTest, ASecondQuestionReplacesTheFirstOne) {
  h.tapDelete("Piso   bob");
  // The question covers the rows; a new question from elsewhere drops its wait.
  rt::TouchEvent began;
  began.phase = rt::Phase::Began;
  // Dated a second ahead so that the touch debounce, still fresh from the tap on bob's row, does
  // not swallow this question.
  began.time = t.trt.clock.now() + 1000;
  h.homes().borrarusuariodb(began, "ana");
  h.answer("SI");
  // One "SI" deletes ana alone; had bob's wait survived, it would have taken the same answer and
  // left no rows.
  EXPECT_EQ(h.rows(), std::vector<std::string>{"bob||0|Piso"});
}

TEST_F(HomesDeleteTest, LeavingTheSectionTakesTheOpenQuestionWithIt) {
  h.tapDelete("Piso   bob");
  ASSERT_TRUE(h.exact("Borrar Vivienda"));
  t.advance(200);
  ASSERT_TRUE(t.tapText("Añadir"));  // the selector, above the question's box
  EXPECT_FALSE(h.exact("Borrar Vivienda"));
  EXPECT_EQ(t.datos().aviso_mostrado, "NO");
  // Longer than the question's 1000 ms wait, so a wait left running would have had time to act.
  t.advance(3000);
  EXPECT_EQ(h.rows().size(), 2u);
}

TEST(HomesDeleteOnly, DeletingTheOnlyHomeForgetsItsAccountAndOpensTheLinkScreen) {
  HomesApp h;
  TestApp& t = h.t;
  // A password found nowhere else, so the search through the later requests can't match by chance.
  h.seed("ana", "pw-ana-only", "Casa", "1");
  h.open("seleccion");
  t.datos().idzelvo = "Z-ana";
  t.datos().zona = "Salon";
  ASSERT_EQ(t.datos().user, "ana");
  h.tapDelete("Casa   ana");
  h.answer("SI");
  EXPECT_TRUE(h.rows().empty());
  EXPECT_FALSE(h.credential("ana"));
  EXPECT_FALSE(t.datos().user);
  EXPECT_FALSE(t.datos().pass);
  EXPECT_FALSE(t.datos().idzelvo);
  EXPECT_FALSE(t.datos().zona);
  EXPECT_TRUE(t.datos().usuarios.empty());
  EXPECT_EQ(t.g().ventana, "addzelvo");  // where start-up goes without a home
  EXPECT_TRUE(h.exact("Datos Eliminados"));

  // Nothing sent afterwards carries the deleted account.
  t.http().clearRequests();
  // Runs the main scene again and lets 20 seconds pass, so that delayed requests are caught too.
  t.app->funcionesmain->escenaprincipal();
  t.advance(20000);
  for (auto& r : t.requests()) {
    EXPECT_EQ(r.find("user=ana"), std::string::npos) << r;
    EXPECT_EQ(r.find("pw-ana-only"), std::string::npos) << r;
  }
  EXPECT_EQ(t.g().ventana, "addzelvo");

  // Back on the homes screen, the choose section lists nothing.
  h.open("seleccion");
  EXPECT_EQ(h.count("Borrar"), 0);
  EXPECT_FALSE(h.exact(" La Vivienda Actual es: Casa"));
}

TEST_F(HomesDeleteTest, DeleteAllAsksThenDropsEveryHome) {
  h.open("eliminar");
  h.tapExact("Eliminar", 2);  // the button, under the selector's part
  ASSERT_TRUE(h.exact("Borrar Viviendas"));
  h.answer("NO");
  // "NO" keeps both homes and the section, and the same button can ask again.
  EXPECT_EQ(h.rows().size(), 2u);
  EXPECT_EQ(t.g().ventana, "usuarios");

  t.advance(200);
  h.tapExact("Eliminar", 2);
  h.answer("SI");
  EXPECT_TRUE(h.rows().empty());
  EXPECT_FALSE(h.credential("ana"));
  EXPECT_FALSE(h.credential("bob"));
  EXPECT_FALSE(t.datos().user);
  EXPECT_FALSE(t.datos().pass);
  EXPECT_EQ(t.g().ventana, "addzelvo");
  EXPECT_TRUE(h.exact("Viviendas eliminadas"));
  EXPECT_FALSE(h.exact(" Eliminar Todos los Datos"));
}

}  // namespace
}  // namespace zelvo::test
