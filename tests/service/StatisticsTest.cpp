// The statistics reply, the graph page's place and size by device type,
// orientation and pixel size, and the two request addresses.
#include <gtest/gtest.h>

#include "core/Format.h"
#include "service/GraphPage.h"
#include "service/Statistics.h"
#include "service/StatisticsReply.h"
#include "support/TestApp.h"

namespace zelvo {
namespace {

// The reply is split at commas and the first piece dropped. When the pieces run out, the last one
// fills the remaining fields: "#ZV12,21.5,el 1/2,17" gives 21.5, el 1/2, then 17 fourteen times. A
// closing comma makes that last piece empty, so the rest are empty too.
TEST(StatisticsReplyTest, SixteenFieldsAfterTheIgnoredFirstPiece) {
  struct Case {
    const char* name;
    std::string reply;
    StatisticsFields fields;
  } cases[] = {
      {"full reply",
       "#,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,",
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"}},
      {"a value in the first piece is ignored",
       "#ZV12,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,",
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"}},
      {"fewer pieces: the last one is carried",
       "#ZV12,21.5,el 1/2,17",
       {"21.5", "el 1/2", "17", "17", "17", "17", "17", "17", "17", "17", "17", "17", "17", "17", "17", "17"}},
      {"a closing comma carries an empty piece",
       "#x,a,b,",
       {"a", "b", "", "", "", "", "", "", "", "", "", "", "", "", "", ""}},
      {"no comma at all", "#", {}},
      {"text beyond the sixteenth field is dropped",
       "#,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18",
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto f = parseStatistics(c.reply);
    ASSERT_TRUE(f);
    EXPECT_EQ(*f, c.fields);
  }
  // The # must be the very first character; a space before it is enough to refuse the reply.
  for (const char* other : {"", "&", "%", " #,1,", "Error 500"}) EXPECT_FALSE(parseStatistics(other)) << other;
}

TEST(GraphPageTest, PlaceAndPixelSizeByTypeAndOrientation) {
  using O = rt::Orientation;
  struct Case {
    const char* typeCode;
    // Given as held upright, also in the landscape cases: turning the device changes the
    // orientation and not these two.
    int pw, ph;
    O orientation;
    // When false, the remaining members are left out of the row and not compared.
    bool shown;
    float y, w, h;
    const char* pageWidth;
    const char* pageHeight;
  } cases[] = {
      {"ZELVO", 1080, 1920, O::Portrait, true, 570, 740, 630, "972", "775"},
      {"PERSI", 1080, 1920, O::Portrait, true, 360, 740, 840, "972", "1085"},
      {"CONSU", 1080, 1920, O::Portrait, true, 360, 740, 840, "972", "1085"},
      {"ZELVO", 720, 1280, O::Portrait, true, 570, 740, 630, "648", "490"},
      {"CONSU", 720, 1280, O::Portrait, true, 360, 740, 840, "648", "625"},
      {"ZELVO", 1080, 2340, O::Portrait, true, 570, 740, 630, "972", "962.03125"},
      {"PERSI", 1080, 2340, O::Portrait, true, 360, 740, 840, "972", "1386.875"},
      {"PERSI", 1069, 1920, O::Portrait, true, 360, 740, 840, "962.1", "1085"},
      {"ZELVO", 1080, 1920, O::LandscapeLeft, true, 0, 1300, 740, "1689.6", "518.4"},
      {"ZELVO", 1080, 1920, O::LandscapeRight, true, 0, 1300, 740, "1689.6", "518.4"},
      {"PERSI", 1080, 1920, O::LandscapeLeft, false},
      {"CONSU", 1080, 1920, O::LandscapeRight, false},
      {"ZELVO", 1080, 1920, O::PortraitUpsideDown, false},
      {"ZELVO", 1080, 1920, O::FaceUp, false},
      {"CONSU", 1080, 1920, O::FaceDown, false},
      {"0", 1080, 1920, O::Portrait, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typeCode) + " " + std::to_string(c.pw) + "x" + std::to_string(c.ph) + " " +
                 rt::orientationName(c.orientation));
    const auto p = graphPlacement(
        c.typeCode, rt::DeviceInfo{.pixelWidth = c.pw, .pixelHeight = c.ph, .orientation = c.orientation});
    ASSERT_EQ(p.has_value(), c.shown);
    if (!p) continue;
    EXPECT_EQ(p->x, 0);
    EXPECT_EQ(p->y, c.y);
    EXPECT_EQ(p->w, c.w);
    EXPECT_EQ(p->h, c.h);
    // Compared as text because the graph address carries these sizes as text, so stray decimals
    // would show here.
    EXPECT_EQ(numberText(p->pageWidth), c.pageWidth);
    EXPECT_EQ(numberText(p->pageHeight), c.pageHeight);
  }
}

// The device type picks the endpoint, and the account, device and period follow in a fixed order.
// The values contain a space, an accent, & and = so that missing encoding would show.
TEST(StatisticsRequestTest, SummaryAndGraphAddressesInTheirOrder) {
  test::TestApp t;
  Datos& d = t.datos();
  d.user = "ana maría";
  d.pass = "p&s=1";
  d.idzelvo = "ZV 1";
  Statistics& s = *t.app->statistics;
  std::vector<std::optional<StatisticsFields>> got;
  // One canned reply for the whole folder, so it answers all three summary endpoints.
  t.http().reply("/zelvo/estadisticas/", "#ZV,1,2,");
  EXPECT_TRUE(s.fetch("ZELVO", "202612161000", "202612231000", [&](const auto& f) { got.push_back(f); }));
  // An empty callback is accepted; the reply then has nobody to tell.
  EXPECT_TRUE(s.fetch("PERSI", "a", "b", {}));
  EXPECT_TRUE(s.fetch("CONSU", "a", "b", {}));
  // An unknown type is refused before anything is sent. Its callback would also add to "got", so
  // the count of one below covers this call as well.
  EXPECT_FALSE(s.fetch("OTRO", "a", "b", [&](const auto& f) { got.push_back(f); }));
  t.settle();
  const auto sent = t.requests();
  ASSERT_EQ(sent.size(), 3u);
  // Shared by the summary and graph addresses, and cut right after "inicio=" so that each check
  // adds its own period.
  const std::string query = "?&user=ana%20mar%C3%ADa&newpass=p%26s%3D1&idzelvo=ZV%201&inicio=";
  EXPECT_EQ(sent[0], "https://service.test/zelvo/estadisticas/datos_estadisticas_hash_consu.php/" + query +
                         "202612161000&fin=202612231000");
  EXPECT_EQ(sent[1], "https://service.test/zelvo/estadisticas/datos_estadisticas_persi.php/" + query + "a&fin=b");
  EXPECT_EQ(sent[2], "https://service.test/zelvo/estadisticas/datos_estadisticas_consu.php/" + query + "a&fin=b");
  ASSERT_EQ(got.size(), 1u) << "each reply is handled once";
  ASSERT_TRUE(got[0]);
  EXPECT_EQ((*got[0])[0], "1");
  // "#ZV,1,2," ends in a comma, so the third field is the empty last piece.
  EXPECT_EQ((*got[0])[2], "");
  // Looks for part of the encoded password, the form in which an address would bring it into the
  // log.
  EXPECT_EQ(t.console().find("p%26s"), std::string::npos);

  // The graph page is on its own host and adds the page size after the period, as "ancho" and
  // "alto", with decimals kept only where there are some.
  const Request g = s.graphRequest("PERSI", "20261223000000", "20261223000000", 962.03125, 345.6);
  EXPECT_EQ(g.url(), "http://graph.test/grafica5/graficapersi.php" + query +
                         "20261223000000&fin=20261223000000&ancho=962.03125&alto=345.6");
  EXPECT_EQ(g.loggable().find("p%26s"), std::string::npos);
  EXPECT_NE(g.loggable().find("newpass=***"), std::string::npos);
  // rfind with position 0 can match only at the start, so this is a prefix check. ZELVO has no
  // page name of its own: its query follows the folder directly.
  EXPECT_EQ(s.graphRequest("ZELVO", "a", "b", 972, 775).url().rfind("http://graph.test/grafica5/?&user=", 0), 0u);
  EXPECT_EQ(s.graphRequest("CONSU", "a", "b", 972, 775).url().rfind("http://graph.test/grafica5/graficaconsu.php?&", 0),
            0u);
}

}  // namespace
}  // namespace zelvo
