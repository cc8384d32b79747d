/*
 * Checks web views in two ways. The first tests use the runtime's own views, where a scripted HTTP
 * reply becomes an image in the scene or an error event. The rest use a WebViews built on
 * RecordingEngine: opening a view hands the engine a set of handlers, and the test calls these to
 * play the page, sending frames and events, then looks at the draw list, the memory images and the
 * events reported. Closing follows the removal of the view at the next poll, or the load bound
 * when nothing was painted.
 */
#include <optional>
#include <tuple>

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
  // The eight bytes of the PNG signature followed by text that is no image data, so the case
  // passes only if the start of the body is enough to take it for an image.
  const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "rest";
  // The 404 case carries a valid svg body, so the status must outweigh the content.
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
    // The view stays in the scene even when its load failed; removing it is left to its owner.
    EXPECT_TRUE(view.alive());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, c.event);
    bool image = false;
    // Looks for an image whose name belongs to the memory images, which is how a reply's body gets
    // into the scene, and checks that the name still leads to stored data.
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
  // Removed before the loop has run, so the reply lands with no view left to receive it.
  view.remove();
  trt.loop().runFor(10);
  EXPECT_EQ(events, 0);
  EXPECT_EQ(trt.scene->objectCount(), 0u);
}

// An engine that records what it is asked and sends what the test gives.
struct RecordingEngine : rt::WebEngine {
  struct Open {
    int w, h;
    double zoom, ratio;
    std::string url;
  };
  // Grows with each open, while handlers below keeps those of the latest page alone.
  std::vector<Open> opens;
  std::vector<std::tuple<rt::Phase, float, float>> fingers;
  int closes = 0;
  rt::WebPageHandlers handlers;
  void open(int w, int h, double zoom, double ratio, const std::string& url, rt::WebPageHandlers hs) override {
    opens.push_back({w, h, zoom, ratio, url});
    handlers = std::move(hs);
  }
  void finger(rt::Phase phase, float x, float y) override { fingers.emplace_back(phase, x, y); }
  void close() override { ++closes; }
};

struct EngineViews : ::testing::Test {
  rt::TestRuntime trt;
  RecordingEngine engine;
  // Declared after the runtime and the engine it refers to, so it is destroyed before them. The
  // last argument is the load bound in milliseconds that the final test runs into.
  rt::WebViews web{*trt.scene, *trt.http, trt.images, engine, 720.0 / 1080, 3.0, *trt.timers, 30000};
  std::vector<rt::WebEvent> events;
  rt::Obj open(rt::Obj parent) {
    return web.open(parent, {.x = 0,
                             .y = 570,
                             .w = 740,
                             .h = 630,
                             .url = "http://g/grafica5/?&newpass=x",
                             .onEvent = [this](const rt::WebEvent& e) { events.push_back(e); }});
  }
  // The first memory image in the draw list, or nothing while no page has been painted.
  std::optional<rt::DrawCommand> pageImage() {
    for (auto& d : trt.scene->drawList())
      if (d.kind == rt::DrawKind::Image && rt::MemoryImages::isMemoryName(d.image)) return d;
    return std::nullopt;
  }
};

TEST_F(EngineViews, TheEngineDrawsThePageAtItsOwnSizeAndReportsItsEvents) {
  open(trt.scene->root());
  ASSERT_EQ(engine.opens.size(), 1u);
  EXPECT_EQ(engine.opens[0].w, 740);
  EXPECT_EQ(engine.opens[0].h, 630);
  EXPECT_DOUBLE_EQ(engine.opens[0].zoom, 720.0 / 1080);
  EXPECT_TRUE(web.loading());
  EXPECT_FALSE(pageImage()) << "nothing of the page before its first frame";
  // A frame carries four bytes for each pixel, here 400 x 300 x 4 = 480000.
  engine.handlers.onFrame(400, 300, std::string(400 * 300 * 4, '\x7f'));
  engine.handlers.onEvent({"committed"});
  EXPECT_TRUE(web.loading()) << "only a load's end ends loading";
  engine.handlers.onEvent({"loaded"});
  EXPECT_FALSE(web.loading());
  auto image = pageImage();
  ASSERT_TRUE(image);
  EXPECT_FLOAT_EQ(image->x, 0);
  EXPECT_FLOAT_EQ(image->y, 570);
  EXPECT_FLOAT_EQ(image->w, 400) << "not stretched to the view";
  EXPECT_FLOAT_EQ(image->h, 300);
  const rt::MemoryImage* m = trt.images.find(image->image);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->type, "rgba");
  EXPECT_EQ(m->width, 400);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, "committed");
  EXPECT_EQ(events[1].type, "loaded");
  // A frame of the wrong size is dropped.
  engine.handlers.onFrame(10, 10, "short");
  // A 10 x 10 frame needs 400 bytes and got 5, so the earlier frame stays in place.
  EXPECT_FLOAT_EQ(pageImage()->w, 400);
}

TEST_F(EngineViews, TouchesInsideTheViewGoToThePageInViewPoints) {
  bool below = false;
  // Lies below the view and takes any touch that reaches it, so it shows which touches the view
  // let through.
  trt.scene->rect(trt.scene->root(), 0, 0, 720, 1280).onTouch([&](const rt::TouchEvent&) {
    below = true;
    return true;
  });
  open(trt.scene->root());
  engine.handlers.onFrame(2, 2, std::string(16, '\0'));
  trt.scene->touch(rt::Phase::Began, 100, 600, 0);
  trt.scene->touch(rt::Phase::Moved, 100, 650, 10);
  trt.scene->touch(rt::Phase::Ended, 100, 700, 20);
  ASSERT_EQ(engine.fingers.size(), 3u);
  // The view's top is at 570, so the page gets 600 - 570 = 30 and, at the end, 700 - 570 = 130; x
  // is unchanged because the view starts at 0. The painted page is just 2 x 2, yet touches count
  // over the whole view.
  EXPECT_EQ(engine.fingers[0], std::make_tuple(rt::Phase::Began, 100.f, 30.f));
  EXPECT_EQ(engine.fingers[2], std::make_tuple(rt::Phase::Ended, 100.f, 130.f));
  EXPECT_FALSE(below);
  trt.scene->touch(rt::Phase::Began, 100, 300, 30);
  trt.scene->touch(rt::Phase::Ended, 100, 300, 40);
  EXPECT_EQ(engine.fingers.size(), 3u) << "a touch outside the view is not the page's";
  EXPECT_TRUE(below);
}

TEST_F(EngineViews, RemovingTheViewClosesTheEngineAndDropsThePage) {
  // The view goes inside a group so that the test can remove its parent, as when a whole screen
  // goes, and not the view itself.
  rt::Obj screen = trt.scene->group(trt.scene->root());
  open(screen);
  engine.handlers.onFrame(2, 2, std::string(16, '\0'));
  const std::string name = pageImage()->image;
  // A copy of the handlers, to call them after the close as an engine with work under way might.
  auto late = engine.handlers;
  web.poll();
  EXPECT_EQ(engine.closes, 0);
  screen.remove();
  // The removal is noticed here: it is poll() that closes the engine and frees the image.
  web.poll();
  EXPECT_EQ(engine.closes, 1);
  EXPECT_EQ(trt.images.find(name), nullptr) << "its pixels are freed";
  EXPECT_FALSE(web.loading());
  late.onFrame(2, 2, std::string(16, '\0'));
  late.onEvent({"loaded"});
  EXPECT_TRUE(events.empty()) << "a closed page reports nothing";
  EXPECT_EQ(trt.images.find(name), nullptr);
  web.poll();
  EXPECT_EQ(engine.closes, 1) << "closed once";
}

TEST_F(EngineViews, TheLoadBoundIsOnTheFirstPaint) {
  // A page that drew stays open however long its images take; one that never drew
  // is closed at the bound and reported once.
  struct Case {
    const char* name;
    bool loaded, painted;
    bool closed;
  } cases[] = {
      {"loaded", true, true, false},
      {"drawn, still loading", false, true, false},
      {"never drawn", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture is shared by the three cases, so events and closes start afresh in each.
    events.clear();
    engine.closes = 0;
    open(trt.scene->root());
    engine.handlers.onEvent({"committed"});
    // The bound is 30000: 29000 + 500 is still within it, and the further 60000 goes well past it.
    trt.loop().runFor(29000);
    // The frame, not the "committed" event sent above, is what lifts the bound: the third case has
    // that event too and is still closed.
    if (c.painted) engine.handlers.onFrame(2, 2, std::string(16, '\0'));
    if (c.loaded) engine.handlers.onEvent({"loaded"});
    trt.loop().runFor(500);
    EXPECT_EQ(engine.closes, 0) << "within its time";
    trt.loop().runFor(60000);
    EXPECT_EQ(engine.closes, c.closed ? 1 : 0);
    int errors = 0;
    for (auto& e : events)
      if (e.type == "error") {
        ++errors;
        EXPECT_EQ(e.message, "La pagina no ha respondido");
      }
    EXPECT_EQ(errors, c.closed ? 1 : 0);
    // Loading ends with "loaded" or with the close, so of the three cases it stays true just for
    // the page drawn but not loaded.
    EXPECT_EQ(web.loading(), !c.loaded && !c.closed) << "a drawn page loads on";
  }
}

}  // namespace
