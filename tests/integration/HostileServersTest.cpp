// The app against hostile stand-ins for the service on loopback, with the real
// network client: a service that accepts connections and never answers gets one
// status request per screen at a time; a 640 KB message is shown without the loop
// stalling; a status reply at the size bound is drawn as a bounded list, one above
// it is a failed call. Time and memory are measured and bounded.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>
#include <malloc.h>
#include <poll.h>

#include "runtime/curl/CurlHttp.h"
#include "screens/device/DeviceScreenFixture.h"
#include "shell/DeviceList.h"
#include "support/LoopbackSocket.h"
#include "support/SdlBackend.h"
#include "support/TestApp.h"

namespace zelvo::test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

using Clock = std::chrono::steady_clock;

// Accepts every connection on loopback and never answers; counts the status
// requests read and how many of their connections were open at once.
class StallingServer {
 public:
  StallingServer() {
    listen_ = loopbackSocket(port_, 256);
    thread_ = std::thread([this] { serve(); });
  }
  ~StallingServer() {
    stop_ = true;
    thread_.join();
    for (auto& [fd, c] : conns_) ::close(fd);
    ::close(listen_);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int statusRequests() const { return statusRequests_; }
  int maxOpenStatus() const { return maxOpenStatus_; }

 private:
  struct Conn {
    std::string head;
    bool status = false;
  };
  void serve() {
    while (!stop_) {
      std::vector<pollfd> fds;
      for (auto& [fd, c] : conns_) fds.push_back({fd, POLLIN, 0});
      fds.push_back({listen_, POLLIN, 0});
      if (::poll(fds.data(), fds.size(), 10) <= 0) continue;
      // Closed connections first, then new ones: a request that follows a
      // timed-out one is never counted as open beside it.
      for (size_t i = 0; i + 1 < fds.size(); ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char buf[4096];
        const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
        Conn& c = conns_[fds[i].fd];
        if (n <= 0) {
          if (c.status) --openStatus_;
          ::close(fds[i].fd);
          conns_.erase(fds[i].fd);
          continue;
        }
        c.head.append(buf, size_t(n));
        if (!c.status && c.head.find("/zelvo/php/datos_to_app_") != std::string::npos) {
          c.status = true;
          ++statusRequests_;
          maxOpenStatus_ = std::max(maxOpenStatus_.load(), ++openStatus_);
        }
      }
      if (fds.back().revents & POLLIN) {
        const int fd = ::accept(listen_, nullptr, nullptr);
        if (fd >= 0) conns_[fd] = Conn{};
      }
    }
  }
  int listen_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::map<int, Conn> conns_;  // server thread only
  int openStatus_ = 0;
  std::atomic<int> statusRequests_{0}, maxOpenStatus_{0};
};

// Serves a cpp-httplib server on a free loopback port from a thread.
class Serving {
 public:
  explicit Serving(httplib::Server& server) : server_(server) {
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Serving() {
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::Server& server_;
  int port_ = 0;
  std::thread thread_;
};

// An app on the real network client, which outlives it.
struct NetApp {
  NetApp(const std::string& serviceUrl, rt::CurlHttpOptions o, rt::TextMetrics* metrics = nullptr,
         rt::Frontend* frontend = nullptr)
      : curl(o) {
    rt::TestRuntimeOptions options;
    options.network = &curl;
    options.metrics = metrics;
    options.frontend = frontend;
    AppSettings s = TestApp::testSettings();
    s.serviceUrl = serviceUrl;
    app = std::make_unique<TestApp>(options, s);
    app->datos().user = "ana";
    app->datos().pass = "secreta";
  }
  ~NetApp() { app.reset(); }
  // Loop turns for `ms` of real time; the longest turn, in ms.
  double turnFor(int ms) {
    double longest = 0;
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
      const auto start = Clock::now();
      app->trt.loop().turn(10);
      longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return longest;
  }
  rt::CurlHttp curl;
  std::unique_ptr<TestApp> app;
};

// Resident memory of this process, in KiB, once freed memory went back to the
// system (what the allocator keeps for reuse is not the app's).
long residentKib() {
  malloc_trim(0);
  std::ifstream in("/proc/self/status");
  std::string key;
  long value = 0;
  while (in >> key) {
    if (key == "VmRSS:") {
      in >> value;
      return value;
    }
    in.ignore(1 << 12, '\n');
  }
  return 0;
}

TEST(HostileServers, AStallingServiceSeesOneStatusRequestPerScreenAtATime) {
  struct Case {
    const char* ventana;
  } cases[] = {{"principal"}, {"persi"}, {"medidor"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ventana);
    StallingServer server;
    {
      // Each request ends after 1 s: 2.6 s of 200-275 ms ticks send 3 at most.
      NetApp net(server.url(), {.connectTimeoutMs = 1000, .totalTimeoutMs = 1000});
      net.app->app->screen(c.ventana)->escenaprincipal();
      net.turnFor(2600);
      std::printf("%s: %d status requests, %d open at once\n", c.ventana, server.statusRequests(),
                  server.maxOpenStatus());
      EXPECT_GE(server.statusRequests(), 2);  // a timed-out request frees the next tick
      EXPECT_LE(server.statusRequests(), 3);
      EXPECT_EQ(server.maxOpenStatus(), 1);
    }
  }
}

TEST(HostileServers, A640KbMessageIsShownWithoutStallingTheLoop) {
  std::string text;
  while (text.size() < (640u << 10)) text += "mensaje larguísimo del servicio ";
  httplib::Server server;
  server.Get("/zelvo/php/datos_to_app_zelvohiste.php", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(respuestaTermostatos({Termostato{}}), "text/plain");
  });
  server.Get(R"(/zelvo/mensajes/mensajespendientes_hash\.php/)", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content("#m,Aviso del servicio," + text + ",42", "text/plain");
  });
  server.Get(R"(/zelvo/.*)",
             [](const httplib::Request&, httplib::Response& res) { res.set_content("#", "text/plain"); });
  Serving serving(server);
  SdlBackend sdl;
  NetApp net(serving.url(), {}, &sdl.metrics, sdl.frontend.get());
  net.app->app->screen("principal")->escenaprincipal();
  double longest = 0;
  for (int i = 0; i < 100 && !net.app->hasText("Aviso del servicio"); ++i) longest = std::max(longest, net.turnFor(50));
  ASSERT_TRUE(net.app->hasText("Aviso del servicio"));
  longest = std::max(longest, net.turnFor(300));  // redraws with the notice up
  std::printf("longest loop turn with a 640 KB message: %.1f ms\n", longest);
  EXPECT_LT(longest, 100);
  EXPECT_TRUE(net.app->hasText(" SI"));
  bool cut = false;
  for (auto& v : net.app->texts()) cut = cut || v.text.find("…") != std::string::npos;
  EXPECT_TRUE(cut) << net.app->allText();
}

TEST(HostileServers, AStatusReplyAtTheSizeBoundIsABoundedListAndAboveItAFailedCall) {
  constexpr size_t kBound = size_t(1) << 20;
  std::atomic<int> mode{0};  // 0 usual, 1 at the bound, 2 one byte above it
  auto make = [&] {
    std::vector<Corto> records(mode == 0 ? 3 : 1);
    for (size_t k = 0; k < records.size(); ++k) records[k].id = "P" + std::to_string(k + 1);
    std::string reply = respuestaCortos(records);
    if (mode == 0) return reply;
    Corto filler;
    size_t k = records.size();
    for (std::string next;; reply += next) {
      filler.id = "P" + std::to_string(++k);
      next = respuestaCortos({filler});
      if (reply.size() + next.size() > kBound) break;
    }
    reply.resize(kBound + (mode == 2 ? 1 : 0), 'x');  // text after the last "," is no field
    return reply;
  };
  std::vector<std::string> bodies;
  for (mode = 0; mode < 3; ++mode) bodies.push_back(make());
  mode = 0;
  auto body = [&] { return bodies[size_t(mode.load())]; };
  httplib::Server server;
  server.Get("/zelvo/php/datos_to_app_persi.php",
             [&](const httplib::Request&, httplib::Response& res) { res.set_content(body(), "text/plain"); });
  server.Get(R"(/zelvo/.*)",
             [](const httplib::Request&, httplib::Response& res) { res.set_content("&", "text/plain"); });
  Serving serving(server);
  SdlBackend sdl;
  NetApp net(serving.url(), {.maxReplyBytes = kBound}, &sdl.metrics, sdl.frontend.get());
  TestApp& t = *net.app;
  auto countObjects = [&] { return t.trt.scene->drawList().size(); };

  t.g().frecuencia_actualizacion_datos = 500;  // the steady poll, sooner
  t.app->screen("persi")->escenaprincipal();
  for (int i = 0; i < 100 && t.g().zonas != 3; ++i) net.turnFor(50);
  ASSERT_EQ(t.g().zonas, 3);
  net.turnFor(300);
  const long usualKib = residentKib();
  const size_t usualObjects = countObjects();

  mode = 1;
  double longest = 0;
  for (int i = 0; i < 400 && t.g().zonas <= 3; ++i) longest = std::max(longest, net.turnFor(50));
  ASSERT_GT(t.g().zonas, 10000);
  longest = std::max(longest, net.turnFor(1200));  // the steady poll redraws the whole screen
  const long atBoundKib = residentKib();
  std::printf(
      "blinds screen: %ld KiB usual, %ld KiB at a %zu-byte reply of %d records; %zu then %zu drawn; "
      "longest turn %.1f ms\n",
      usualKib, atBoundKib, kBound, t.g().zonas, usualObjects, countObjects(), longest);
  // Against a fixed budget: the usual figure shrinks as the app gets lighter.
  // AddressSanitizer keeps freed memory in quarantine (256 MB by default), so the
  // resident figure means nothing there; the drawn count still does.
  if (!kUnderAddressSanitizer) {
    EXPECT_LT(atBoundKib - usualKib, 40 * 1024);
  }
  EXPECT_LT(countObjects(), usualObjects + DeviceList::kMaxRows * 12);
  EXPECT_LT(longest, 500);

  mode = 2;
  const int zonas = t.g().zonas;
  const size_t before = t.g().result.size();
  net.turnFor(1200);
  EXPECT_EQ(t.g().zonas, zonas);  // a failed call changes nothing
  EXPECT_EQ(t.g().result.size(), before);
}

}  // namespace
}  // namespace zelvo::test
