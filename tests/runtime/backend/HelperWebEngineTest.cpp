// The desktop browser engine against a loopback server: pages run their
// scripts, images keep their own size, load errors are reported, and close()
// ends the helper process.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <signal.h>

#include "runtime/WebViews.h"
#include "runtime/backend/BackendTestDirs.h"
#include "runtime/backend/FreedMemory.h"
#include "runtime/backend/LoopbackServers.h"
#include "runtime/desktop/HelperWebEngine.h"
#include "runtime/fake/TestRuntime.h"
#include "runtime/sdl/Bitmap.h"

namespace rt::test {
namespace {

// Each wait computes its own deadline from this, so a test with several waits can take several
// times as long before it fails.
constexpr Ms kLimit{30000};  // a bound for a failing run, not a wait

// What one page has reported through the handlers from `into()`: events pile up in arrival order,
// while each frame replaces the size and pixels of the one before.
struct Page {
  std::vector<WebEvent> events;
  int w = 0, h = 0;
  std::string rgba;
  bool ended() const {
    for (auto& e : events)
      if (e.type == "loaded" || e.type == "error") return true;
    return false;
  }
  // The first event that ends the load.
  WebEvent end() const {
    // Later events don't change the answer: a page that loaded and then lost its helper still ends
    // as "loaded". With no end yet the result is a default WebEvent.
    for (auto& e : events)
      if (e.type == "loaded" || e.type == "error") return e;
    return {};
  }
  std::string type() const { return end().type; }
  Color at(int x, int y) const {
    // Rows are packed top to bottom, four bytes a pixel: in a frame 200 wide, (190, 140) is pixel
    // 140 * 200 + 190 = 28190, at byte 112760. A frame covering the point must have arrived, as
    // nothing here checks the range.
    const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
    return Color{uint8_t(rgba[i]), uint8_t(rgba[i + 1]), uint8_t(rgba[i + 2]), uint8_t(rgba[i + 3])};
  }
};

// Runs posted work until `done` or the bound.
bool runUntil(Inbox& inbox, const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + kLimit;
  while (!done() && std::chrono::steady_clock::now() < end) {
    // Sleeps only when the inbox was empty, so a backlog of frames and events drains without
    // pauses.
    if (inbox.runPosted() == 0) std::this_thread::sleep_for(Ms(2));
  }
  // Asked once more because the last piece of work may have made it true just as the time ran out.
  return done();
}

// The handlers refer to `page` instead of copying it, so it has to outlive any call to them.
WebPageHandlers into(Page& page) {
  WebPageHandlers h;
  h.onFrame = [&page](int w, int h, std::string rgba) {
    page.w = w, page.h = h;
    page.rgba = std::move(rgba);
  };
  h.onEvent = [&page](const WebEvent& e) { page.events.push_back(e); };
  return h;
}

// The bitmap is saved to a file and read back whole before `dir` goes out of scope, so the server
// can answer from memory.
std::string redPng(int w, int h) {
  TempDir dir;
  Bitmap b{w, h, std::vector<Color>(size_t(w * h), Color{255, 0, 0, 255})};
  const std::string path = dir.str() + "/red.png";
  EXPECT_TRUE(b.savePng(path));
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(HelperWebEngine, PagesImagesAndLoadErrors) {
  httplib::Server server;
  server.Get("/pagina.php", [](const httplib::Request&, httplib::Response& res) {
    // White in the markup, green only once the load handler has run: the colour of a pixel tells
    // whether the script worked.
    res.set_content(
        "<!DOCTYPE html><html><body style=\"margin:0;background:#ffffff\"><p>Hola</p><script>"
        "addEventListener('load',function(){document.body.style.background='#00ff00';});</script></body></html>",
        "text/html");
  });
  // Declared before `serving`, so it is still there for the handler, which holds it by reference,
  // for as long as requests are served.
  const std::string png = redPng(40, 30);
  server.Get("/imagen.php",
             [&png](const httplib::Request&, httplib::Response& res) { res.set_content(png, "image/png"); });
  server.Get("/nada.php", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content("<html><body>no hay</body></html>", "text/html");
  });
  Serving serving(server);
  RawSocket closed(false);
  const std::string base = "http://127.0.0.1:" + std::to_string(serving.port());
  struct Case {
    const char* name;
    std::string url;
    const char* type;
    int code;  // of an error; -2: any but 0
  } cases[] = {
      {"a page's script runs after load", base + "/pagina.php?&newpass=x", "loaded", 0},
      {"an image", base + "/imagen.php", "loaded", 0},
      {"not found", base + "/nada.php?&newpass=secreto", "error", 404},
      {"refused", "http://127.0.0.1:" + std::to_string(closed.port()) + "/x.php?&newpass=secreto", "error", -2},
  };
  Inbox inbox;
  HelperWebEngine engine(ZELVO_WEB_HELPER_BINARY, inbox);
  // One engine takes all the cases in turn, with no close() between them, so a failed load must
  // not spoil the next page.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Page page;
    engine.open(200, 150, 1.0, 1.0, c.url, into(page));
    ASSERT_TRUE(runUntil(inbox, [&] { return page.ended(); }));
    EXPECT_EQ(page.type(), c.type);
    if (std::string(c.type) == "error") {
      const WebEvent e = page.end();
      // A refused connection has no HTTP status to compare with, so any code but 0 will do.
      if (c.code == -2)
        EXPECT_NE(e.errorCode, 0);
      else
        EXPECT_EQ(e.errorCode, c.code);
      EXPECT_FALSE(e.message.empty());
      // Both failing addresses carry this password in their query, so a message quoting the whole
      // address would be caught here.
      EXPECT_EQ(e.message.find("secreto"), std::string::npos) << "no password in the message: " << e.message;
      continue;
    }
    // At scale 1.0 the frame has one pixel per point. These stop the test on a wrong size because
    // `at()` below relies on it.
    ASSERT_EQ(page.w, 200);
    ASSERT_EQ(page.h, 150);
    if (c.url.find("pagina") != std::string::npos) {
      // Near the bottom right corner, away from the paragraph, so only the background can show.
      EXPECT_EQ(page.at(190, 140), (Color{0, 255, 0, 255})) << "the load handler coloured the page";
    } else {
      // Shown at its own size, as a browser does: 40 x 30 red pixels, not stretched.
      int red = 0;
      for (int y = 0; y < page.h; ++y)
        for (int x = 0; x < page.w; ++x)
          if (page.at(x, y) == Color{255, 0, 0, 255}) ++red;
      // Stretched to the view, the 4:3 image would cover all 200 * 150 = 30000 pixels instead of
      // 1200. Counting leaves its position on the page free.
      EXPECT_EQ(red, 40 * 30);
    }
  }
  const int pid = engine.helperPid();
  // kill() with 0 or -1 addresses groups of processes, so the check below only means something
  // with a real pid.
  ASSERT_GT(pid, 0);
  engine.close();
  // Closing ends the helper (its reader reaps it).
  const auto end = std::chrono::steady_clock::now() + kLimit;
  while (::kill(pid, 0) == 0 && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(Ms(5));
  // Signal 0 sends nothing and only asks whether the pid exists. A process that has ended but
  // isn't reaped still counts, hence the wait before this.
  EXPECT_NE(::kill(pid, 0), 0) << "the helper still runs";
}

TEST(HelperWebEngine, TheFingerTapsAndDragsThePage) {
  httplib::Server server;
  server.Get("/toque.php", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(
        "<!DOCTYPE html><html><body style=\"margin:0\">"
        "<div id=\"a\" style=\"height:150px;background:#ff0000\" "
        "onclick=\"this.style.background='#0000ff'\"></div>"
        "<div style=\"height:3000px;background:#00ff00\"></div></body></html>",
        "text/html");
  });
  Serving serving(server);
  Inbox inbox;
  HelperWebEngine engine(ZELVO_WEB_HELPER_BINARY, inbox);
  Page page;
  engine.open(200, 150, 1.0, 1.0, "http://127.0.0.1:" + std::to_string(serving.port()) + "/toque.php", into(page));
  ASSERT_TRUE(runUntil(inbox, [&] { return page.ended(); }));
  ASSERT_EQ(page.type(), "loaded");
  EXPECT_EQ(page.at(100, 75), (Color{255, 0, 0, 255}));
  // A tap clicks where the finger is.
  engine.finger(Phase::Began, 100, 75);
  // Lifted one point away from where it landed: so small a movement must still count as a tap.
  engine.finger(Phase::Ended, 101, 76);
  // No event announces the repaint, so the test watches the pixel itself in the frames that
  // arrive.
  EXPECT_TRUE(runUntil(inbox, [&] {
    return !page.rgba.empty() && page.at(100, 75) == Color{0, 0, 255, 255};
  })) << "the tap reached the page";
  // A drag up scrolls the page down under the finger: the green block comes up.
  engine.finger(Phase::Began, 100, 140);
  // Twelve moves take the finger from 140 up to 10. The first block is 150 high, so the pixel at y
  // = 75 turns green once the page has scrolled 75 of those 130 points.
  for (int y = 120; y >= 10; y -= 10) engine.finger(Phase::Moved, 100, float(y));
  engine.finger(Phase::Ended, 100, 10);
  EXPECT_TRUE(runUntil(inbox, [&] { return page.at(100, 75) == Color{0, 255, 0, 255}; })) << "the drag scrolled it";
}

TEST(HelperWebEngine, WritesNothingWithThePasswordAndLeavesNothingBehind) {
  httplib::Server server;
  server.Get("/pagina.php", [](const httplib::Request&, httplib::Response& res) {
    // Max-Age makes the cookie a persistent one, which a browser would normally write to disk. The
    // page's script likewise stores its own address, password included.
    res.set_header("Set-Cookie", "sesion=1; Max-Age=3600");
    res.set_content(
        "<!DOCTYPE html><html><body><script>try{localStorage.setItem('k',location.href)}catch(e){}</script>"
        "<img src=\"/pagina.php?img=1\"></body></html>",
        "text/html");
  });
  Serving serving(server);
  TempDir tmp;
  const char* before = std::getenv("TMPDIR");
  // Copied because the setenv() below may invalidate the pointer getenv() returned.
  const std::string saved = before ? before : "";
  ::setenv("TMPDIR", tmp.str().c_str(), 1);
  const std::string marker = "Mk-web-83127-pw";
  Inbox inbox;
  {
    // The inner scope destroys the engine and the page before the folder is checked for leftovers.
    HelperWebEngine engine(ZELVO_WEB_HELPER_BINARY, inbox);
    Page page;
    // The helper starts here, with this TMPDIR.
    engine.open(200, 150, 1.0, 1.0,
                "http://127.0.0.1:" + std::to_string(serving.port()) + "/pagina.php?&user=u&newpass=" + marker,
                into(page));
    // A variable that was unset is removed again, not left as an empty string.
    if (before)
      ::setenv("TMPDIR", saved.c_str(), 1);
    else
      ::unsetenv("TMPDIR");
    ASSERT_TRUE(runUntil(inbox, [&] { return page.ended(); }));
    ASSERT_EQ(page.type(), "loaded");
    // While it runs the helper's private folder is all it has written.
    bool anyFile = false;
    for (auto& f : std::filesystem::recursive_directory_iterator(tmp.path())) {
      if (!f.is_regular_file()) continue;
      anyFile = true;
      std::ifstream in(f.path(), std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      EXPECT_EQ(bytes.str().find(marker), std::string::npos) << f.path();
    }
    // Without a file to look into, the search above would pass without having checked anything.
    EXPECT_TRUE(anyFile) << "the helper keeps its folder under TMPDIR";
    const int pid = engine.helperPid();
    engine.close();
    // The folder can only be judged once the process is gone, since the helper itself removes it.
    const auto end = std::chrono::steady_clock::now() + kLimit;
    while (::kill(pid, 0) == 0 && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(Ms(5));
  }
  // Empty directories count as leftovers here too, though the search above skipped them.
  EXPECT_TRUE(std::filesystem::is_empty(tmp.path())) << "the helper removed its folder";
}

TEST(HelperWebEngine, AHelperThatDiesFailsItsPageAndTheNextPageStartsAnother) {
  httplib::Server server;
  server.Get("/pagina.php", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<!DOCTYPE html><html><body>hola</body></html>", "text/html");
  });
  Serving serving(server);
  const std::string url = "http://127.0.0.1:" + std::to_string(serving.port()) + "/pagina.php";
  Inbox inbox;
  HelperWebEngine engine(ZELVO_WEB_HELPER_BINARY, inbox);
  Page first;
  engine.open(100, 100, 1.0, 1.0, url, into(first));
  ASSERT_TRUE(runUntil(inbox, [&] { return first.ended(); }));
  const int pid = engine.helperPid();
  ASSERT_GT(pid, 0);
  ::kill(pid, SIGKILL);
  // Looks for the error itself because `ended()` is already true from the load before the kill.
  ASSERT_TRUE(runUntil(inbox, [&] {
    for (auto& e : first.events)
      if (e.type == "error") return true;
    return false;
  })) << "the crash is reported";
  // By the time the error is delivered the engine has already forgotten the dead process. The next
  // open() then starts a new one with no reset by the caller.
  EXPECT_EQ(engine.helperPid(), -1);
  Page second;
  engine.open(100, 100, 1.0, 1.0, url, into(second));
  ASSERT_TRUE(runUntil(inbox, [&] { return second.ended(); }));
  EXPECT_EQ(second.type(), "loaded");
  EXPECT_NE(engine.helperPid(), pid);
}

TEST(HelperWebEngine, APageNeverAnsweredEndsAsAnErrorAtTheLoadTimeAndItsHelperGoes) {
  RawSocket silent(true);  // takes the connection, never answers
  TestRuntime trt;
  Inbox inbox;
  HelperWebEngine engine(ZELVO_WEB_HELPER_BINARY, inbox);
  WebViews web(*trt.scene, *trt.http, trt.images, engine, 1.0, 1.0, *trt.timers, 300);
  std::vector<WebEvent> events;
  web.open(trt.scene->root(), {.w = 100,
                               .h = 100,
                               .url = "http://127.0.0.1:" + std::to_string(silent.port()) + "/grafica5/",
                               .onEvent = [&](const WebEvent& e) { events.push_back(e); }});
  // Starting the process takes real time, so it is awaited before the loop's time is moved towards
  // the limit of 300.
  ASSERT_TRUE(runUntil(inbox, [&] { return engine.helperPid() > 0; }));
  const int pid = engine.helperPid();
  trt.loop().runFor(299);
  inbox.runPosted();
  // Posted work has just run, so an early error would be in the list. Other events are allowed.
  for (auto& e : events) EXPECT_NE(e.type, "error") << "no error before its time: " << e.message;
  trt.loop().runFor(2);
  // 299 + 2 = 301, just past the limit of 300.
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().type, "error");
  EXPECT_EQ(events.back().message, "La pagina no ha respondido");
  EXPECT_FALSE(web.loading());
  // Nothing in this test calls close(): running out of time must end the helper by itself.
  const auto end = std::chrono::steady_clock::now() + kLimit;
  while (::kill(pid, 0) == 0 && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(Ms(5));
  EXPECT_NE(::kill(pid, 0), 0) << "the helper still runs";
}

// A stand-in for zelvo-web: three frames of the size asked for, the next one
// after each touch, then the load's end.
constexpr const char* kThreeFrames = R"(#!/bin/bash
read -r verb page w h rest || exit 0
for i in 1 2 3; do
  printf 'frame %s %s %s\n' "$page" "$w" "$h"
  head -c $((w * h * 4)) /dev/zero
  [ "$i" = 3 ] || read -r touch || exit 0
done
printf 'loaded %s\n' "$page"
while read -r line; do [ "$line" = quit ] && exit 0; done
)";

// The line reads like "VmRSS:   5324 kB": six characters are cut off, and stol skips the blanks
// and stops at the unit. Gives 0 where the file or the line doesn't exist.
long residentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

TEST(HelperWebEngine, AClosedPageGivesItsFramesMemoryBack) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's allocator keeps freed memory in quarantine, not glibc's";
#endif
  shareOneArena();  // as the desktop runtime does, before any thread starts
  TempDir dir;
  const std::string helper = dir.str() + "/zelvo-web";
  // The temporary stream is flushed and closed at the end of this statement, so the script is
  // complete before anything runs it.
  std::ofstream(helper) << kThreeFrames;
  std::filesystem::permissions(helper, std::filesystem::perms::owner_all);
  Inbox inbox;
  // Kept warm, as in the app: the reader thread that took the frames stays.
  HelperWebEngine engine(helper, inbox, 60000);
  Page page;
  int frames = 0;
  WebPageHandlers handlers = into(page);
  // Replaces only the frame handler, to count frames; events still go to `page`.
  handlers.onFrame = [&](int w, int h, std::string rgba) {
    ++frames;
    page.w = w, page.h = h;
    page.rgba = std::move(rgba);  // the one before is freed
  };
  const long before = residentKb();
  // A 1080-wide phone's graph: 740 x 630 points, 1.9 MB a frame. The first one
  // freed raises glibc's mmap threshold, so the later ones stay in the heap.
  engine.open(740, 630, 1.0, 1.0, "http://127.0.0.1:1/grafica", handlers);
  for (int n = 1; n <= 2; ++n) {
    ASSERT_TRUE(runUntil(inbox, [&] { return frames == n; }));
    engine.finger(Phase::Began, 1, 1);
  }
  ASSERT_TRUE(runUntil(inbox, [&] { return page.ended(); }));
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(page.type(), "loaded");
  // A frame is 740 * 630 * 4 = 1864800 bytes, about 1821 kB. Seeing it in the resident size first
  // shows that the measure would notice a frame kept by mistake.
  EXPECT_GT(residentKb() - before, 1500) << "the page's frame is held while it shows";
  // Swapping with an empty temporary frees the buffer at once, where clear() would keep its
  // capacity.
  std::string().swap(page.rgba);  // as the view drops its image
  engine.close();
  inbox.runPosted();
  // The margin is below the size of one frame, so even a single one kept back fails the test.
  EXPECT_LT(residentKb() - before, 1000) << "the freed frames are still the app's";
  EXPECT_GT(engine.helperPid(), 0) << "the helper stays warm";
}

// A program that can't be started is reported through the page's own events, like any other failed
// load, so callers need no second path for it.
TEST(HelperWebEngine, AMissingHelperIsALoadError) {
  Inbox inbox;
  HelperWebEngine engine("/nonexistent/zelvo-web", inbox);
  Page page;
  engine.open(100, 100, 1.0, 1.0, "http://127.0.0.1:1/x", into(page));
  ASSERT_TRUE(runUntil(inbox, [&] { return page.ended(); }));
  EXPECT_EQ(page.type(), "error");
}

}  // namespace
}  // namespace rt::test
