/*
 * Checks the path of a server message: it is fetched, shown as a question, reported as shown, and
 * its answer is sent back. The parser is tested alone first, then the whole path through the app,
 * with fetch() scripting the replies and the tests tapping a button. mensaje_encontrado is 1 while
 * a question is open and returns to 0 once it is answered or replaced. Most checks compare the
 * full list of requests, so an extra or misplaced one fails as well.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "service/MessageReply.h"
#include "service/ServiceFixture.h"

namespace zelvo::test {
namespace {

// Defined before the three addresses because they are built from it, and constants at file level
// are initialised from top to bottom.
const std::string kAccount = "?&user=ana&newpass=pw&idzelvo=Z1";
const std::string kPending = "https://service.test/zelvo/mensajes/mensajespendientes_hash.php/" + kAccount;
const std::string kShown = "https://service.test/zelvo/mensajes/mensaje_mostrado.php/" + kAccount + "&id=M7";
const std::string kAnswer =
    "https://service.test/zelvo/mensajes/respuestamensaje.php/" + kAccount + "&id=M7&respuesta=";

// The first piece keeps its #, and anything after the fourth piece is dropped. Title and text may
// be empty but the id may not: "#,,,5" is a message, "#,,," is none.
TEST(MessageReply, FourPiecesEachToTheNextComma) {
  struct Case {
    std::string reply, first, title, text, id;
  } cases[] = {
      {"#0,Aviso,Revise el filtro,M7", "#0", "Aviso", "Revise el filtro", "M7"},
      {"#0,Aviso,Revise el filtro,M7,", "#0", "Aviso", "Revise el filtro", "M7"},
      {"#0,Aviso,Revise el filtro,M7,mas,texto", "#0", "Aviso", "Revise el filtro", "M7"},
      {"#0,Título,¿Acepta?,12", "#0", "Título", "¿Acepta?", "12"},
      {"#,,,5", "#", "", "", "5"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.reply);
    auto m = parseServerMessage(c.reply);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->first, c.first);
    EXPECT_EQ(m->title, c.title);
    EXPECT_EQ(m->text, c.text);
    EXPECT_EQ(m->id, c.id);
  }
  // No message waiting, or one cut short before its id.
  for (const char* none : {"", "&", "0,Aviso,Texto,M7", " #0,A,B,C", "#", "#0", "#0,Avi", "#0,Aviso,", "#0,Aviso,Texto",
                           "#0,Aviso,Texto,", "#0,Aviso,Texto,,M7", "#,,,"})
    EXPECT_FALSE(parseServerMessage(none)) << none;
}

struct MessagesTest : ServiceTest {
  void SetUp() override { d().idzelvo = "Z1"; }
  // The message is served once, so a later fetch cannot receive an earlier one. The replies to the
  // other two requests have no such limit. Settling lets the question open and the shown request
  // go out before the caller looks.
  void fetch(const std::string& reply) {
    t.http().reply("mensajespendientes_hash.php", reply, 1);
    t.http().reply("mensaje_mostrado.php", "#ok");
    t.http().reply("respuestamensaje.php", "#ok");
    t.app->messages->mostrar_mensajes();
    settle();
  }
};

TEST_F(MessagesTest, AnAnswerIsSentWithTheMessageId) {
  for (const char* answer : {"SI", "NO"}) {
    SCOPED_TRACE(answer);
    // Drops the requests of the pass before, as the lists below are compared whole.
    t.http().clearRequests();
    fetch("#0,Aviso,Revise el filtro,M7,");
    EXPECT_EQ(d().mensaje_encontrado, 1);
    EXPECT_TRUE(t.hasText("Aviso"));
    EXPECT_TRUE(t.hasText("Revise el filtro"));
    // Marked as shown at once, before any answer.
    EXPECT_EQ(sent(), (std::vector<std::string>{kPending, kShown}));
    // The button's text starts with a space, but the answer sent is the bare SI or NO.
    ASSERT_TRUE(t.tapText(std::string(" ") + answer));
    t.advance(1000);
    EXPECT_EQ(sent(), (std::vector<std::string>{kPending, kShown, kAnswer + answer}));
    EXPECT_EQ(d().mensaje_encontrado, 0);
  }
}

TEST_F(MessagesTest, AMessageNeverAnsweredIsStillMarkedShown) {
  fetch("#0,Aviso,Texto,M7");
  // Ten seconds without a tap send nothing more and leave the question open.
  t.advance(10000);
  EXPECT_EQ(sent(), (std::vector<std::string>{kPending, kShown}));
  EXPECT_EQ(d().mensaje_encontrado, 1);
}

// Nothing waiting, or a reply cut short: no question, and neither the message-shown
// request nor an answer without its id.
TEST_F(MessagesTest, NoMessageShowsNothing) {
  // The cases without an id could still fill a title or a text, but a message that cannot be
  // reported or answered must not be shown at all.
  for (const char* reply : {"&", "", "0,Aviso,Texto,M7", "#0,Avi", "#0,Aviso,Texto", "#0,Aviso,Texto,"}) {
    SCOPED_TRACE(reply);
    t.http().clearRequests();
    fetch(reply);
    EXPECT_EQ(d().mensaje_encontrado, 0);
    EXPECT_EQ(d().aviso_mostrado, "NO");
    EXPECT_FALSE(t.hasText("Avi") || t.hasText(" SI"));
    t.advance(2000);
    EXPECT_EQ(sent(), std::vector<std::string>{kPending});
  }
  t.http().clearRequests();
  // Scripted here instead of through fetch(), which would add a reply for the same address.
  t.http().fail("mensajespendientes_hash.php", 1);
  t.app->messages->mostrar_mensajes();
  settle();
  EXPECT_EQ(d().mensaje_encontrado, 0);
  EXPECT_EQ(sent(), std::vector<std::string>{kPending});
}

// The answer belongs to the device the message was about, even if another one was
// selected while the question was open.
TEST_F(MessagesTest, TheAnswerGoesWithTheDeviceOfTheMessage) {
  fetch("#0,Aviso,Texto,M7");
  // Changes the selection after the question has opened. The expected address still holds
  // idzelvo=Z1, so the id must be remembered from the fetch and not read at the tap.
  d().idzelvo = "Z2";
  ASSERT_TRUE(t.tapText(" SI"));
  t.advance(1000);
  EXPECT_EQ(sent().back(), kAnswer + "SI");
}

TEST_F(MessagesTest, RepliesGoToTheConsoleAndThePasswordDoesNot) {
  // Set before the fetch so that all the requests of the path carry the marker, not just the
  // answer checked below.
  d().pass = "Marker-Secret";
  fetch("#0,Aviso,Texto,M7");
  ASSERT_TRUE(t.tapText(" NO"));
  t.advance(1000);
  EXPECT_NE(t.console().find("respuestamensaje.php/?&user=ana&newpass=***&idzelvo=Z1&id=M7&respuesta=NO"),
            std::string::npos);
  EXPECT_EQ(t.console().find("Marker"), std::string::npos);
}

}  // namespace
}  // namespace zelvo::test

namespace zelvo::test {
namespace {

TEST_F(MessagesTest, AQuestionReplacedByAnotherNoticeIsDroppedAndTheScreensResume) {
  fetch("#0,Aviso,Revise el filtro,M7,");
  ASSERT_EQ(d().mensaje_encontrado, 1);
  // Takes the question's place without SI or NO having been chosen. So no answer may be sent, yet
  // the message must stop counting as open, or waiting() would stay true with nothing left to tap.
  t.app->notices->aviso(NoticeDesc{"Sin Conexion a Internet", {"", "", "", "", ""}});
  t.advance(1100);
  EXPECT_EQ(d().mensaje_encontrado, 0);
  EXPECT_TRUE(t.requests("respuestamensaje.php").empty());
  EXPECT_FALSE(t.app->messages->waiting());
}

}  // namespace
}  // namespace zelvo::test
