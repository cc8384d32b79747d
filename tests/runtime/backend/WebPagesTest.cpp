// Graph pages as a phone's web view meets them, against loopback stand-in
// servers: slow images and fonts do not hold the first paint, page dialogs do not
// block, load errors are one short Spanish message, the page sees the phone's
// pixel ratio and touches, and the engine's bounds hold (memory, an endless
// script, requests off the page's host and port, folders left by a killed app).
// Real-time waits are for an event or a request, each bounded by kLimit.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include "runtime/Color.h"
#include "runtime/backend/LoopbackServers.h"
#include "runtime/desktop/HelperWebEngine.h"

// POSIX leaves it to the program to declare this. The app's death test passes it to posix_spawn,
// so the helper starts with this process's environment.
extern char** environ;

namespace rt::test {
namespace {

constexpr Ms kLimit{30000};  // a bound for a failing run, not a wait

// What one opened page has reported so far: all its events in order, but only the pixels of its
// newest frame.
struct Page {
  std::vector<WebEvent> events;
  int frames = 0;
  int w = 0, h = 0;
  std::string rgba;
  bool has(const std::string& type) const {
    for (auto& e : events)
      if (e.type == type) return true;
    return false;
  }
  std::vector<WebEvent> errors() const {
    std::vector<WebEvent> out;
    for (auto& e : events)
      if (e.type == "error") out.push_back(e);
    return out;
  }
  // Pixels lie row by row, four bytes each. In a frame 200 wide, (100, 140) starts at byte (140 *
  // 200 + 100) * 4 = 112400. Nothing checks the range, so a frame that covers the point must have
  // come first.
  Color at(int x, int y) const {
    const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
    return Color{uint8_t(rgba[i]), uint8_t(rgba[i + 1]), uint8_t(rgba[i + 2]), uint8_t(rgba[i + 3])};
  }
};

// The handlers keep a reference to `page`, so it has to stay in place for as long as they may be
// called. `also` is copied and runs after the event is stored, so it can already look at the
// page's list.
WebPageHandlers into(Page& page, std::function<void(const WebEvent&)> also = {}) {
  WebPageHandlers h;
  h.onFrame = [&page](int w, int h, std::string rgba) {
    ++page.frames;
    page.w = w, page.h = h;
    page.rgba = std::move(rgba);
  };
  h.onEvent = [&page, also](const WebEvent& e) {
    page.events.push_back(e);
    if (also) also(e);
  };
  return h;
}

// Runs the inbox's posted work on the calling thread, and sleeps only when a pass found none. The
// condition is asked once more at the end, so one that came true in the last pass still counts.
bool runUntil(Inbox& inbox, const std::function<bool()>& done, Ms limit = kLimit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done() && std::chrono::steady_clock::now() < end) {
    if (inbox.runPosted() == 0) std::this_thread::sleep_for(Ms(2));
  }
  return done();
}

// Requests a stand-in server got, by path with their query, in order.
struct Requests {
  std::mutex mutex;
  std::vector<std::string> seen;
  void add(const httplib::Request& r) {
    std::string q;
    // httplib keeps the parameters sorted by name, so the text follows that order and not the
    // sender's: `?dpr=4&touch=true&points=5&ancho=200` is recorded as
    // `?ancho=200&dpr=4&points=5&touch=true`. Expected strings in the tests must be written
    // sorted.
    for (auto& [k, v] : r.params) q += (q.empty() ? "?" : "&") + k + "=" + v;
    std::lock_guard lock(mutex);
    seen.push_back(r.path + q);
  }
  // Gives a copy, so that a test can walk the list while the server's threads go on adding to it.
  std::vector<std::string> all() {
    std::lock_guard lock(mutex);
    return seen;
  }
  // Matches the start only: "/despues" finds that path with whatever query, and a full query would
  // also match a longer last value.
  bool any(const std::string& prefix) {
    for (auto& s : all())
      if (s.rfind(prefix, 0) == 0) return true;
    return false;
  }
};

// A server of pages by path; every request is recorded.
struct Pages {
  httplib::Server server;
  Requests requests;
  // Null until start(), so url() works only after it. Being the last member it is destroyed first,
  // while the server and the request list it depends on still exist.
  std::unique_ptr<Serving> serving;
  explicit Pages(std::initializer_list<std::pair<const std::string, std::string>> html) {
    // Runs before a route is looked up, so a request for a path without a page is recorded too.
    // Unhandled lets the normal routing go on and answer it.
    server.set_pre_routing_handler([this](const httplib::Request& r, httplib::Response&) {
      requests.add(r);
      return httplib::Server::HandlerResponse::Unhandled;
    });
    // Each route captures its own copy of the body, because the initializer list does not outlive
    // the constructor.
    for (auto& [path, body] : html)
      server.Get(path, [body](const httplib::Request&, httplib::Response& res) { res.set_content(body, "text/html"); });
  }
  void start() { serving = std::make_unique<Serving>(server); }
  std::string url(const std::string& path) { return "http://127.0.0.1:" + std::to_string(serving->port()) + path; }
};

// The processes under `pid`, all levels down.
std::set<int> descendants(int pid) {
  // One pass over /proc notes the children of each parent, then the tree is walked from `pid`. The
  // result leaves out `pid` itself; callers that want it add it.
  std::map<int, std::vector<int>> children;
  if (DIR* d = opendir("/proc")) {
    while (dirent* e = readdir(d)) {
      const int p = std::atoi(e->d_name);
      // Entries that are not processes, such as "self" or "meminfo", turn into 0 here.
      if (p <= 0) continue;
      std::ifstream stat("/proc/" + std::string(e->d_name) + "/stat");
      std::string line;
      std::getline(stat, line);
      // The process name stands in parentheses and may itself hold spaces or a ')', so the fields
      // are counted from the last one. For "42 (a) b) S 7" what remains is " S 7": state S, parent
      // 7.
      const size_t close = line.rfind(')');
      if (close == std::string::npos) continue;
      char state;
      int ppid = 0;
      // Zombies are left out: they have ended and only wait for their parent to collect them.
      if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && state != 'Z')
        children[ppid].push_back(p);
    }
    closedir(d);
  }
  std::set<int> out;
  std::vector<int> todo{pid};
  // A process is queued only the first time it is inserted, so the walk ends even if the entries,
  // read one after the other while processes come and go, do not form a clean tree.
  while (!todo.empty()) {
    const int p = todo.back();
    todo.pop_back();
    for (int c : children[p])
      if (out.insert(c).second) todo.push_back(c);
  }
  return out;
}

// A zombie counts as gone, as in descendants(). The state letter stands two characters after the
// closing parenthesis: in "42 (x) Z 1" that is index 5, and index 7 is 'Z'.
bool alive(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const size_t close = line.rfind(')');
  return close != std::string::npos && line.size() > close + 2 && line[close + 2] != 'Z';
}

// Takes the pids and not a root, because a process whose parent dies gets another parent and would
// no longer be found below the old one. Callers must collect the set before they end anything.
bool allGoneWithin(const std::set<int>& pids, Ms limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  auto anyAlive = [&] {
    for (int p : pids)
      if (alive(p)) return true;
    return false;
  };
  while (anyAlive() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(Ms(5));
  return !anyAlive();
}

// --- The first paint does not wait for slow resources -------------------------

struct SlowCase {
  const char* name;
  const char* page;  // refers to /lento, which answers after 6 s
  const char* type;  // of /lento's reply
};

class SlowResource : public ::testing::TestWithParam<SlowCase> {};

TEST_P(SlowResource, ThePageShowsBeforeItAnswers) {
  const SlowCase& c = GetParam();
  Pages pages({{"/grafica5/", c.page}});
  // Written by the server's thread and read by the test's, hence atomic.
  std::atomic<bool> answered{false};
  pages.server.Get("/lento", [&](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(Ms(6000));
    answered = true;
    res.set_content("x", c.type);
  });
  pages.start();
  Inbox inbox;
  HelperWebEngine engine(ZELVO_WEB_HELPER_BINARY, inbox);
  Page page;
  // Starts as true, so that a run in which "painted" never comes cannot pass the check below.
  bool answeredAtPaint = true;
  engine.open(200, 150, 1.0, 1.0, pages.url("/grafica5/?&newpass=x"), into(page, [&](const WebEvent& e) {
                if (e.type == "painted") answeredAtPaint = answered;
              }));
  // Waiting for "error" as well makes a failed load end the test at once instead of after kLimit.
  ASSERT_TRUE(runUntil(inbox, [&] { return page.has("painted") || page.has("error"); }));
  EXPECT_TRUE(page.has("painted"));
  EXPECT_FALSE(answeredAtPaint) << "the first paint came before the slow resource";
  ASSERT_GT(page.frames, 0);
  // Near the bottom edge, away from the image or the text at the top, so only the background can
  // be there.
  EXPECT_EQ(page.at(100, 140), (Color{0, 0, 255, 255})) << "the page's own colour is drawn";
  // A page's load event waits for its images and for the fonts its text uses, so it cannot have
  // come while /lento is still sleeping.
  EXPECT_FALSE(page.has("loaded")) << "the load goes on";
  ASSERT_TRUE(runUntil(inbox, [&] { return page.has("loaded") || page.has("error"); }));
  EXPECT_TRUE(page.has("loaded"));
  EXPECT_TRUE(page.errors().empty());
}

// The last argument names each run after its case, so a failure reads as ".../image" or ".../font"
// instead of a number.
INSTANTIATE_TEST_SUITE_P(
    WebPages, SlowResource,
    ::testing::Values(
        SlowCase{"image", "<html><body style=\"margin:0;background:#0000ff\"><img src=\"/lento\"></body></html>",
                 "image/png"},
        SlowCase{"font",
                 "<html><head><style>@font-face{font-family:Lenta;src:url(/lento)}"
                 "body{font-family:Lenta;margin:0;background:#0000ff}</style></head><body>Hola</body></html>",
                 "font/woff2"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Dialogs do not block ----------------------------------------------------

TEST(WebPages, AlertConfirmAndPromptAreAnsweredAndTheScriptGoesOn) {
  Pages pages({{"/grafica5/",
                "<html><body style=\"margin:0;background:#00ff00\"><script>alert('hola');"
                "var c=confirm('seguro?');var p=prompt('nombre');"
                "fetch('/despues?c='+c+'&p='+p);</script></body></html>"}});
  pages.start();
  Inbox inbox;
  HelperWebEngine engine(ZELVO_WEB_HELPER_BINARY, inbox);
  Page page;
  engine.open(200, 150, 1.0, 1.0, pages.url("/grafica5/"), into(page));
  ASSERT_TRUE(runUntil(inbox, [&] { return page.has("loaded") || page.has("error"); }));
  EXPECT_TRUE(page.errors().empty());
  std::vector<std::string> dialogs;
  for (auto& e : page.events)
    if (e.type == "alert" || e.type == "confirm" || e.type == "prompt") dialogs.push_back(e.type);
  EXPECT_EQ(dialogs, (std::vector<std::string>{"alert", "confirm", "prompt"}));
  // The fetch leaves at the end of the script and nothing makes the load wait for it, so it gets
  // its own wait.
  ASSERT_TRUE(runUntil(inbox, [&] { return pages.requests.any("/despues"); }));
  // A dismissed confirm() gives false and a dismissed prompt() gives null, which the page's string
  // joining turns into the text "null".
  EXPECT_TRUE(pages.requests.any("/despues?c=false&p=null")) << "as a web view without a dialog handler answers";
  ASSERT_GT(page.frames, 0);
  EXPECT_EQ(page.at(100, 75), (Color{0, 255, 0, 255}));
}

// --- Load errors: one Spanish message each -------------------------------------

// A server that takes the connection and the request, then sends `reply` (maybe
// nothing) and closes.
class Dropping {
 public:
  explicit Dropping(std::string reply) : reply_(std::move(reply)) {
    fd_ = zelvo::test::loopbackSocket(port_, 16);
    // Started last in the constructor, since the thread uses `fd_` and `reply_` as soon as it
    // runs. It serves one connection at a time.
    thread_ = std::thread([this] {
      for (;;) {
        const int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0) return;
        // The request is read before the close because closing a socket with unread bytes makes
        // the kernel reset the connection, which the browser would see as a different failure from
        // a plain end.
        char buf[4096];
        (void)::recv(c, buf, sizeof buf, 0);
        // Without MSG_NOSIGNAL, a browser that has already hung up would raise SIGPIPE and end the
        // whole test program.
        if (!reply_.empty()) (void)::send(c, reply_.data(), reply_.size(), MSG_NOSIGNAL);
        ::close(c);
      }
    });
  }
  ~Dropping() {
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    // The shutdown wakes the thread if it is blocked in accept(), which then fails and ends the
    // loop. Without that, this join would wait forever.
    thread_.join();
  }
  int port() const { return port_; }

 private:
  std::string reply_;
  int fd_ = -1, port_ = 0;
  std::thread thread_;
};

TEST(WebPages, LoadErrorsAreOneShortSpanishMessage) {
  RawSocket refused(false);
  Dropping dropped("");
  // Announces 5000 bytes and sends 17, so the reply is valid but the connection ends inside the
  // body.
  Dropping cut("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 5000\r\n\r\n<html><body>me co");
  Pages pages({});
  pages.server.Get("/nada", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content("Not Found", "text/plain");
  });
  pages.start();
  // The addresses carry a password-like value; comparing whole messages below also shows that none
  // of it gets into them.
  auto at = [](int port) { return "http://127.0.0.1:" + std::to_string(port) + "/grafica5/?&newpass=secreto"; };
  struct Case {
    const char* name;
    std::string url;
    const char* message;
  } cases[] = {
      {"a refused connection", at(refused.port()), "El servidor ha rechazado la conexion"},
      {"a port the engine refuses", at(1), "Puerto no permitido"},
      {"dropped before the reply", at(dropped.port()), "Se ha cortado la conexion"},
      {"dropped in the middle of the page", at(cut.port()), "Se ha cortado la conexion"},
      {"not found", pages.url("/nada?&newpass=secreto"), "Error 404 al cargar la pagina"},
      {"not an address", "nada://x", "Direccion no valida"},
  };
  Inbox inbox;
  HelperWebEngine engine(ZELVO_WEB_HELPER_BINARY, inbox);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Page page;
    engine.open(200, 150, 1.0, 1.0, c.url, into(page));
    ASSERT_TRUE(runUntil(inbox, [&] { return page.has("error") || page.has("loaded"); }));
    // Whatever else the helper still has to say about the page.
    Page next;
    // Opening another page on the same engine and waiting for its end gives late messages about
    // the first one time to arrive, so a second error would be counted. "/otra" has no route; how
    // it ends does not matter.
    engine.open(50, 50, 1.0, 1.0, pages.url("/otra"), into(next));
    ASSERT_TRUE(runUntil(inbox, [&] { return next.has("loaded") || next.has("error"); }));
    EXPECT_FALSE(page.has("loaded"));
    // Stops here unless there is exactly one, since the next lines read the first element.
    ASSERT_EQ(page.errors().size(), 1u);
    EXPECT_EQ(page.errors()[0].message, c.message);
    EXPECT_NE(page.errors()[0].errorCode, 0);
  }
}

// --- The page sees the phone --------------------------------------------------

TEST(WebPages, ThePageSeesThePhonesPixelRatioAndTouches) {
  Pages pages({{"/grafica5/",
                "<html><body style=\"margin:0\"><div id=\"d\" style=\"height:2000px\" "
                "onclick=\"fetch('/click')\"></div><script>"
                "fetch('/pantalla?dpr='+devicePixelRatio+'&touch='+('ontouchstart' in window)+'&points='+"
                "navigator.maxTouchPoints+'&ancho='+innerWidth);"
                // One report after the other, so the server sees them in the order they came.
                "var q=Promise.resolve();"
                "['touchstart','touchmove','touchend'].forEach(function(t){document.getElementById('d')."
                "addEventListener(t,function(e){var p=e.changedTouches[0];var u='/'+t+'?x='+Math.round(p.clientX)+"
                "'&y='+Math.round(p.clientY)+'&n='+e.touches.length;q=q.then(function(){return fetch(u)})})});"
                "</script></body></html>"}});
  pages.start();
  Inbox inbox;
  HelperWebEngine engine(ZELVO_WEB_HELPER_BINARY, inbox);
  Page page;
  // A 1440 px phone: 720/1440 points per device pixel, 4 device pixels per CSS pixel.
  engine.open(400, 300, 720.0 / 1440, 4.0, pages.url("/grafica5/"), into(page));
  ASSERT_TRUE(runUntil(inbox, [&] { return page.has("loaded") || page.has("error"); }));
  // The script's fetch is independent of the load event and may reach the server after it.
  ASSERT_TRUE(runUntil(inbox, [&] { return pages.requests.any("/pantalla"); }));
  // 400 points are 600 device pixels, 200 CSS pixels.
  EXPECT_TRUE(pages.requests.any("/pantalla?ancho=200&dpr=4&points=5&touch=true")) << pages.requests.all()[1];
  // A tap at (60, 90) points is (30, 45) CSS pixels; a drag moves on from there.
  engine.finger(Phase::Began, 60, 90);
  engine.finger(Phase::Ended, 60, 90);
  // The click must have arrived before the next finger goes down, so that tap and drag stay two
  // separate gestures.
  ASSERT_TRUE(runUntil(inbox, [&] { return pages.requests.any("/click"); })) << "a tap still clicks";
  engine.finger(Phase::Began, 100, 200);
  // 100 and 120 points divided by 0.5 are 200 and 240 device pixels, and divided by 4 they are 50
  // and 60 CSS pixels.
  engine.finger(Phase::Moved, 100, 120);
  engine.finger(Phase::Ended, 100, 120);
  // The page sends each report only after the previous one was answered, so once this last one is
  // here the earlier ones are in the list too.
  ASSERT_TRUE(runUntil(inbox, [&] { return pages.requests.any("/touchend?n=0&x=50&y=60"); }));
  std::vector<std::string> touches;
  for (auto& r : pages.requests.all())
    if (r.rfind("/touch", 0) == 0) touches.push_back(r);
  // `n` counts the fingers still down, so it is 0 at touchend. The position comes from
  // changedTouches, which still holds the lifted finger.
  EXPECT_EQ(touches, (std::vector<std::string>{"/touchstart?n=1&x=30&y=45", "/touchend?n=0&x=30&y=45",
                                               "/touchstart?n=1&x=50&y=100", "/touchmove?n=1&x=50&y=60",
                                               "/touchend?n=0&x=50&y=60"}));
}

TEST(WebPages, AStillPageThatChangesLaterIsShownAgain) {
  // Still for 6 s (the helper stops looking), then redrawn by its own timer.
  Pages pages({{"/grafica5/",
                "<html><body style=\"margin:0;background:#ff0000\"><script>addEventListener('load',function(){"
                "setTimeout(function(){document.body.style.background='#0000ff'},6000)})</script></body></html>"}});
  pages.start();
  Inbox inbox;
  HelperWebEngine engine(ZELVO_WEB_HELPER_BINARY, inbox);
  Page page;
  engine.open(100, 100, 1.0, 1.0, pages.url("/grafica5/"), into(page));
  ASSERT_TRUE(runUntil(inbox, [&] { return page.has("loaded"); }));
  EXPECT_EQ(page.at(50, 50), (Color{255, 0, 0, 255}));
  // Only the newest frame is kept, so this comes true when a frame drawn after the timer replaces
  // the red one.
  EXPECT_TRUE(runUntil(inbox, [&] {
    return page.at(50, 50) == Color{0, 0, 255, 255};
  })) << "the change reached the view";
}

TEST(WebPages, AFrameTallerThanOneBandArrivesWholeAndInOrder) {
  // 720 x 1000 points: the frame goes out in bands of rows; the last band is short.
  Pages pages({{"/grafica5/",
                "<html><body style=\"margin:0\">"
                "<div style=\"height:333px;background:#ff0000\"></div>"
                "<div style=\"height:334px;background:#00ff00\"></div>"
                "<div style=\"height:333px;background:#0000ff\"></div></body></html>"}});
  pages.start();
  Inbox inbox;
  HelperWebEngine engine(ZELVO_WEB_HELPER_BINARY, inbox);
  Page page;
  engine.open(720, 1000, 1.0, 1.0, pages.url("/grafica5/"), into(page));
  ASSERT_TRUE(runUntil(inbox, [&] { return page.has("loaded"); }));
  ASSERT_EQ(page.w, 720);
  ASSERT_EQ(page.h, 1000);
  // 720 * 1000 * 4 = 2,880,000 bytes. A missing band fails here, before at() would read past the
  // end.
  ASSERT_EQ(page.rgba.size(), size_t(720) * 1000 * 4);
  // The points sit on both sides of each colour change: rows 332 and 333, then 666 and 667 (333 +
  // 334 = 667). A band lost, repeated or out of order moves one of these edges.
  const struct {
    int x, y;
    Color color;
  } cases[] = {
      {0, 0, {255, 0, 0, 255}},     {719, 332, {255, 0, 0, 255}}, {360, 333, {0, 255, 0, 255}},
      {360, 666, {0, 255, 0, 255}}, {0, 667, {0, 0, 255, 255}},   {719, 999, {0, 0, 255, 255}},
  };
  for (const auto& c : cases) EXPECT_EQ(page.at(c.x, c.y), c.color) << c.x << "," << c.y;
}

// --- Bounds ---------------------------------------------------------------------

TEST(WebPages, APageThatAllocatesWithoutEndIsStoppedAtItsMemoryCap) {
  // Each round keeps 20 more arrays of 1,048,576 numbers, then yields through setTimeout. The
  // memory grows without limit while no single script run is endless.
  Pages pages({{"/grafica5/",
                "<html><body><script>var a=[];(function f(){for(var i=0;i<20;i++)a.push(new Array(1<<20).fill(i));"
                "setTimeout(f,0)})();</script></body></html>"}});
  pages.start();
  Inbox inbox;
  HelperWebEngine engine(ZELVO_WEB_HELPER_BINARY, inbox);
  Page page;
  engine.open(200, 150, 1.0, 1.0, pages.url("/grafica5/"), into(page));
  // Waits for the error alone: the load may finish after the first rounds, long before the limit
  // is reached, and that must not end the wait.
  ASSERT_TRUE(runUntil(inbox, [&] { return page.has("error"); })) << "the page fails instead of growing";
  ASSERT_EQ(page.errors().size(), 1u);
  EXPECT_EQ(page.errors()[0].message, "La pagina usa demasiada memoria");
  // The helper goes on: the next page shows.
  Pages next({{"/grafica5/", "<html><body>hola</body></html>"}});
  next.start();
  Page second;
  engine.open(200, 150, 1.0, 1.0, next.url("/grafica5/"), into(second));
  ASSERT_TRUE(runUntil(inbox, [&] { return second.has("loaded") || second.has("error"); }));
  EXPECT_TRUE(second.has("loaded"));
}

// Busy for good once loaded and drawn.
constexpr const char* kEndless =
    "<html><body>hola<script>addEventListener('load',function(){setTimeout(function(){for(;;){}},300)})</script>"
    "</body></html>";

TEST(WebPages, AnEndlessScriptEndsWithinASecondOfTheClose) {
  Pages pages({{"/grafica5/", kEndless}});
  pages.start();
  Inbox inbox;
  HelperWebEngine engine(ZELVO_WEB_HELPER_BINARY, inbox);
  Page page;
  engine.open(200, 150, 1.0, 1.0, pages.url("/grafica5/"), into(page));
  ASSERT_TRUE(runUntil(inbox, [&] { return page.has("loaded") || page.has("error"); }));
  // The pid and its tree have to be read while the helper runs; after close() the links between
  // the processes may be gone.
  const int pid = engine.helperPid();
  std::set<int> all = descendants(pid);
  ASSERT_FALSE(all.empty()) << "the engine's processes";
  all.insert(pid);
  engine.close();
  EXPECT_TRUE(allGoneWithin(all, Ms(1000))) << "the helper and every process it started";
}

TEST(WebPages, AnEndlessScriptEndsWithinASecondOfTheAppsDeath) {
  Pages pages({{"/grafica5/", kEndless}});
  pages.start();
  // A stand-in for the app: a process that starts the helper and is then killed.
  int sv[2];
  // Close-on-exec keeps these descriptors out of the helper. It gets the socket only through the
  // copies made below on 0 and 1, because dup2 clears that flag on the copy.
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv), 0);
  const pid_t app = fork();
  ASSERT_GE(app, 0);
  // The child must never return into the test framework. It leaves with _exit, which skips the
  // exit handlers and output buffers copied from the parent, or it waits to be killed.
  if (app == 0) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, sv[1], 0);
    posix_spawn_file_actions_adddup2(&actions, sv[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(ZELVO_WEB_HELPER_BINARY), nullptr};
    pid_t helper = -1;
    if (posix_spawn(&helper, ZELVO_WEB_HELPER_BINARY, &actions, nullptr, argv, environ) != 0) _exit(1);
    for (;;) pause();
  }
  ::close(sv[1]);
  const timeval wait{30, 0};  // a bound for a failing run
  // Without a timeout a silent helper would block recv() for good and the loop's own time check
  // would never be reached. On timeout recv() returns -1, which ends the loop.
  setsockopt(sv[0], SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  // The command is written by hand because no HelperWebEngine takes part here. The 1 after "open"
  // is the page's number, which comes back in "loaded 1".
  const std::string open = "open 1 200 150 1 1 " + pages.url("/grafica5/") + "\n";
  ASSERT_EQ(::send(sv[0], open.data(), open.size(), MSG_NOSIGNAL), ssize_t(open.size()));
  // Read the helper's messages until the page has loaded.
  std::string got;
  const auto end = std::chrono::steady_clock::now() + kLimit;
  // Searches all the text so far, since a message can be split between two reads. The newlines on
  // both sides make it match a whole line only.
  while (got.find("\nloaded 1\n") == std::string::npos && std::chrono::steady_clock::now() < end) {
    char buf[65536];
    const ssize_t n = ::recv(sv[0], buf, sizeof buf, 0);
    if (n <= 0) break;
    got.append(buf, size_t(n));
  }
  ASSERT_NE(got.find("\nloaded 1\n"), std::string::npos);
  // Taken before the kill, while the processes still hang below the app. The app itself is not in
  // the set.
  std::set<int> all = descendants(app);
  ASSERT_GT(all.size(), 1u) << "the helper and the engine's processes";
  ::kill(app, SIGKILL);
  // This process still holds its end of the socket, so the app's death does not close the helper's
  // input. The helper has to notice the death some other way within the second.
  waitpid(app, nullptr, 0);
  EXPECT_TRUE(allGoneWithin(all, Ms(1000))) << "nothing the killed app started goes on";
  ::close(sv[0]);
}

TEST(WebPages, RequestsOffThePagesHostAndPortAreRefusedAndNamedWithoutTheirAddress) {
  // Same address as the page's server but another port, so a rule that compared only the host
  // would let these requests through.
  Pages other({{"/robado", "<html>x</html>"}});
  other.start();
  const std::string elsewhere = other.url("/robado?&newpass=secreto");
  // Tries the other port by fetch, WebSocket, beacon, image, frame and script. The image "/propia"
  // and the socket "/propio" go to the page's own port and show that not everything is blocked.
  Pages pages({{"/grafica5/", "<html><body style=\"margin:0;background:#00ff00\"><script>fetch('" + elsewhere +
                                  "').catch(function(){fetch('/fallo')});"
                                  "new WebSocket('ws://127.0.0.1:" +
                                  std::to_string(other.serving->port()) +
                                  "/enchufe');"
                                  "new WebSocket('ws://'+location.host+'/propio');"
                                  "navigator.sendBeacon('" +
                                  elsewhere + "','x');</script><img src=\"" + elsewhere + "\"><iframe src=\"" +
                                  elsewhere + "\"></iframe><script src=\"" + elsewhere +
                                  "\"></script><img src=\"/propia\"></body></html>"}});
  pages.server.Get("/vete", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(elsewhere); });
  pages.start();
  Inbox inbox;
  HelperWebEngine engine(ZELVO_WEB_HELPER_BINARY, inbox);
  Page page;
  engine.open(200, 150, 1.0, 1.0, pages.url("/grafica5/"), into(page));
  ASSERT_TRUE(runUntil(inbox, [&] { return page.has("loaded") || page.has("error"); }));
  EXPECT_TRUE(page.has("loaded")) << "the page itself shows";
  ASSERT_TRUE(runUntil(inbox, [&] { return pages.requests.any("/fallo"); })) << "the page's fetch failed";
  EXPECT_TRUE(pages.requests.any("/propia")) << "its own host and port serve it";
  // A WebSocket opens with an ordinary GET, so the server records the attempt although no route
  // answers it.
  ASSERT_TRUE(runUntil(inbox, [&] { return pages.requests.any("/propio"); })) << "a socket to its own port";
  EXPECT_TRUE(page.has("refused"));
  for (auto& e : page.events) EXPECT_EQ(e.message.find("secreto"), std::string::npos);
  // A redirect off the host goes nowhere either.
  Page moved;
  engine.open(200, 150, 1.0, 1.0, pages.url("/vete"), into(moved));
  ASSERT_TRUE(runUntil(inbox, [&] { return moved.has("loaded") || moved.has("error"); }));
  EXPECT_TRUE(moved.has("refused"));
  // Checked after both pages. The other server records requests before routing, so even
  // "/enchufe", which has no page there, would show up.
  EXPECT_TRUE(other.requests.all().empty()) << "no request reached the other port";
}

TEST(WebPages, FoldersLeftByAKilledAppAreRemovedAtTheNextStart) {
  TempDir tmp;
  namespace fs = std::filesystem;
  const fs::path t = tmp.path();
  auto folder = [&](const std::string& name, bool lock) {
    fs::create_directories(t / name / "data");
    std::ofstream(t / name / "xauth") << "cookie";
    if (lock) std::ofstream(t / name / "lock");
  };
  folder("zelvo-web.left01", true);   // a killed helper's: removed
  folder("zelvo-web.busy01", true);   // a running helper's (its lock held): kept
  folder("zelvo-web.nolock", false);  // not made as ours: kept
  folder("otra-cosa", true);          // another program's: kept
  fs::create_directories(t / "fuera");
  std::ofstream(t / "fuera" / "valioso") << "1";
  std::ofstream(t / "fuera" / "lock");
  fs::create_directory_symlink(t / "fuera", t / "zelvo-web.link01");               // a link: left alone
  fs::create_symlink(t / "fuera" / "valioso", t / "zelvo-web.left01" / "enlace");  // not followed
  // The lock is what tells busy01 from left01, as both have a lock file. flock() belongs to this
  // open file, so another process that opens the same file cannot take it while `held` is open.
  const int held = ::open((t / "zelvo-web.busy01" / "lock").c_str(), O_RDONLY);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  const char* before = std::getenv("TMPDIR");
  // Copied, because the text getenv() returned may change with the setenv() below. Later `before`
  // is only tested for null.
  const std::string saved = before ? before : "";
  ::setenv("TMPDIR", t.c_str(), 1);
  Pages pages({{"/grafica5/", "<html><body>hola</body></html>"}});
  pages.start();
  Inbox inbox;
  {
    // The inner block ends the engine before the folders are checked, and `held` is closed only
    // after that, so busy01 stays locked for as long as the engine lives.
    HelperWebEngine engine(ZELVO_WEB_HELPER_BINARY, inbox);
    Page page;
    engine.open(100, 100, 1.0, 1.0, pages.url("/grafica5/"), into(page));
    // Put back as soon as open() returns, so that the rest of the test program does not inherit
    // the temporary folder.
    if (before)
      ::setenv("TMPDIR", saved.c_str(), 1);
    else
      ::unsetenv("TMPDIR");
    ASSERT_TRUE(runUntil(inbox, [&] { return page.has("loaded") || page.has("error"); }));
  }
  ::close(held);
  EXPECT_FALSE(fs::exists(t / "zelvo-web.left01"));
  EXPECT_TRUE(fs::exists(t / "zelvo-web.busy01" / "xauth"));
  EXPECT_TRUE(fs::exists(t / "zelvo-web.nolock" / "xauth"));
  EXPECT_TRUE(fs::exists(t / "otra-cosa" / "xauth"));
  // Looks at the link itself; exists() would follow it and report on the folder it points to.
  EXPECT_TRUE(fs::is_symlink(t / "zelvo-web.link01"));
  // Two ways led here: the linked folder, and the link "enlace" inside left01, which had to go
  // without its target.
  EXPECT_TRUE(fs::exists(t / "fuera" / "valioso")) << "nothing outside was removed";
}

// --- One warm engine ------------------------------------------------------------

TEST(WebPages, AWarmHelperServesTheNextPageAndEndsByItselfAfterItsTime) {
  Pages pages({{"/a", "<html><body>a</body></html>"}, {"/b", "<html><body>b</body></html>"}});
  pages.start();
  Inbox inbox;
  HelperWebEngine engine(ZELVO_WEB_HELPER_BINARY, inbox, 1500);
  Page first;
  engine.open(100, 100, 1.0, 1.0, pages.url("/a"), into(first));
  ASSERT_TRUE(runUntil(inbox, [&] { return first.has("loaded"); }));
  const int pid = engine.helperPid();
  std::set<int> all = descendants(pid);
  all.insert(pid);
  engine.close();
  Page second;
  engine.open(100, 100, 1.0, 1.0, pages.url("/b"), into(second));
  ASSERT_TRUE(runUntil(inbox, [&] { return second.has("loaded"); }));
  EXPECT_EQ(engine.helperPid(), pid) << "the same helper, still warm";
  // Looked at after the second page has loaded, so an event sent to the wrong page would be last
  // in this list.
  EXPECT_EQ(first.events.back().type, "loaded") << "the first page heard nothing of the second";
  engine.close();
  EXPECT_TRUE(allGoneWithin(all, kLimit)) << "ended after its warm time";
  Page third;
  engine.open(100, 100, 1.0, 1.0, pages.url("/a"), into(third));
  ASSERT_TRUE(runUntil(inbox, [&] { return third.has("loaded"); }));
  EXPECT_NE(engine.helperPid(), pid) << "another helper";
}

}  // namespace
}  // namespace rt::test
