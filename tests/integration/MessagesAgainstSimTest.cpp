// Server messages against zelvo-sim: the pending message shown as a question, the
// service told at once that it was shown, and the answer sent back.
#include <algorithm>

#include <gtest/gtest.h>

#include "integration/SimAppTest.h"
#include "service/Messages.h"

namespace zelvo::test {
namespace {

struct MessagesAgainstSim : SimAppTest {
  // What the service answers the app's pending-message request for `idzelvo`.
  std::optional<std::string> pendingFor(const std::string& idzelvo) const {
    return sim().serviceGet("/zelvo/mensajes/mensajespendientes_hash.php/",
                            {{"user", kSimUser}, {"newpass", kSimPassword}, {"idzelvo", idzelvo}});
  }
  static size_t count(const std::string& text, const std::string& needle) {
    size_t n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
  }
};

TEST_F(MessagesAgainstSim, MessageIsShownMarkedShownAndAnswered) {
  const std::string first = idOf("ZELVO", 1), second = idOf("ZELVO", 2);
  ASSERT_FALSE(second.empty());
  const std::optional<std::string> added =
      sim().admin("/admin/message", {{"id", second}, {"title", "Filtro"}, {"text", "¿Cambiamos el filtro?"}});
  ASSERT_TRUE(added && added->size() > 1 && (*added)[0] == '#') << added.value_or("<no reply>");

  struct Case {
    std::string idzelvo, title, text, answer;
  } cases[] = {
      {first, "Revisión anual", "¿Quiere que un técnico revise su caldera este mes?", "SI"},  // the demo message
      {second, "Filtro", "¿Cambiamos el filtro?", "NO"},
  };
  size_t answered = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    ASSERT_EQ(pendingFor(c.idzelvo).value_or("").substr(0, 1), "#") << "no message waiting";
    d().idzelvo = c.idzelvo;

    t().app->messages->mostrar_mensajes();
    t().settle();
    ASSERT_TRUE(t().hasText(c.title)) << t().allText();
    // A long text is wrapped over several lines of the notice.
    std::string shown = t().allText();
    std::replace(shown.begin(), shown.end(), '\n', ' ');
    EXPECT_NE(shown.find(c.text), std::string::npos) << t().allText();
    EXPECT_EQ(d().mensaje_encontrado, 1);
    // Told at once that the message was shown: no longer pending.
    EXPECT_EQ(pendingFor(c.idzelvo), "&");
    EXPECT_NE(t().console().find("mensaje_mostrado: #"), std::string::npos) << t().console();

    ASSERT_TRUE(t().tapText(" " + c.answer));
    t().advance(1000);
    t().settle();
    EXPECT_EQ(d().mensaje_encontrado, 0);
    EXPECT_FALSE(t().hasText(c.title));
    // The service takes the answer only for this account's own message, with
    // "SI" or "NO", and answers "#".
    EXPECT_EQ(count(t().console(), "respuestamensaje: #"), ++answered) << t().console();
    EXPECT_EQ(pendingFor(c.idzelvo), "&");
  }
}

TEST_F(MessagesAgainstSim, NothingPendingShowsNothing) {
  d().idzelvo = idOf("PERSI");
  ASSERT_EQ(pendingFor(*d().idzelvo), "&");
  t().app->messages->mostrar_mensajes();
  t().settle();
  t().advance(1000);
  EXPECT_EQ(d().mensaje_encontrado, 0);
  EXPECT_EQ(t().allText(), "");
}

}  // namespace
}  // namespace zelvo::test
