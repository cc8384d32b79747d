#include <gtest/gtest.h>

#include "runtime/fake/TestRuntime.h"

namespace {

struct WebCase {
  const char* name;
  rt::ScriptedHttp::Reply reply;
  const char* event;
  bool showsImage;
};

TEST(WebViews, ShowsImageRepliesAndReportsEverythingElseAsErrors) {
  const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "rest";
  const WebCase cases[] = {
      {"svg", {"<?xml version=\"1.0\"?><svg width=\"10\"></svg>"}, "loaded", true},
      {"png", {png}, "loaded", true},
      {"html", {"<html>hola</html>"}, "error", false},
      {"not found", {"<svg></svg>", false, false, 404}, "error", false},
      {"no connection", {"", true}, "error", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rt::TestRuntime trt;
    trt.http->on("/grafica5/", c.reply);
    std::vector<rt::WebEvent> events;
    rt::Obj view = trt.web->open(trt.scene->root(), {.x = 0,
                                                     .y = 570,
                                                     .w = 740,
                                                     .h = 630,
                                                     .url = "http://g/grafica5/?&user=u",
                                                     .onEvent = [&](const rt::WebEvent& e) { events.push_back(e); }});
    trt.loop().runFor(10);
    EXPECT_TRUE(view.alive());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, c.event);
    bool image = false;
    for (auto& d : trt.scene->drawList())
      if (d.kind == rt::DrawKind::Image && rt::MemoryImages::isMemoryName(d.image)) {
        image = true;
        EXPECT_FLOAT_EQ(d.y, 570);
        EXPECT_NE(trt.images.find(d.image), nullptr);
      }
    EXPECT_EQ(image, c.showsImage);
  }
}

TEST(WebViews, AReplyForARemovedViewIsDropped) {
  rt::TestRuntime trt;
  trt.http->reply("/g", "<svg></svg>");
  int events = 0;
  rt::Obj view =
      trt.web->open(trt.scene->root(), {.url = "http://h/g", .onEvent = [&](const rt::WebEvent&) { ++events; }});
  view.remove();
  trt.loop().runFor(10);
  EXPECT_EQ(events, 0);
  EXPECT_EQ(trt.scene->objectCount(), 0u);
}

}  // namespace
