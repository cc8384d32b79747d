// The app against hostile stand-ins for the service on loopback, with the real
// network client: a service that accepts connections and never answers gets one
// status request per screen at a time; a 640 KB message is shown without the loop
// stalling; a status reply at the size bound is drawn as a bounded list, one above
// it is a failed call. The one-off calls (publish-state record, account check,
// registration, programme and settings writes) against services that hang,
// trickle, send 50 MB or garbage keep the loop moving, the memory bounded and one
// request of each open at a time. Time and memory are measured and bounded.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <malloc.h>
#include <poll.h>

#include "runtime/curl/CurlHttp.h"
#include "screens/device/DeviceScreenFixture.h"
#include "screens/homes/HomesScreen.h"
#include "service/Commands.h"
#include "service/Consumption.h"
#include "service/Programmes.h"
#include "service/Registration.h"
#include "shell/BottomBar.h"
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
  double turnFor(int ms) { return turnsFor(ms).wall; }
  // The longest turn in real time and in this thread's CPU time: on a busy
  // machine a turn can wait for a core, which is no work of the app's.
  struct Longest {
    double wall = 0, cpu = 0;
  };
  Longest turnsFor(int ms) {
    Longest longest;
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
      const auto start = Clock::now();
      const double cpuStart = threadCpuMs();
      app->trt.loop().turn(10);
      longest.wall = std::max(longest.wall, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      longest.cpu = std::max(longest.cpu, threadCpuMs() - cpuStart);
    }
    return longest;
  }
  static double threadCpuMs() {
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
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
    res.set_content(thermostatsReply({ThermostatRow{}}), "text/plain");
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
    std::vector<ShortRow> records(mode == 0 ? 3 : 1);
    for (size_t k = 0; k < records.size(); ++k) records[k].id = "P" + std::to_string(k + 1);
    std::string reply = shortRowsReply(records);
    if (mode == 0) return reply;
    ShortRow filler;
    size_t k = records.size();
    for (std::string next;; reply += next) {
      filler.id = "P" + std::to_string(++k);
      next = shortRowsReply({filler});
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

// How a hostile service answers each request it reads.
enum class Hostile {
  Hang,     // never a byte
  Trickle,  // a 200 announcing 100 KB, then one byte every 20 ms
  Huge,     // a 200 of 50 MB, as fast as the client reads
  Garbage,  // 64 KB of random bytes, no HTTP, then the connection closed
};

// A service on loopback that answers every request as its mode says; counts the
// requests of each path and the most of them open at once.
class HostileServer {
 public:
  explicit HostileServer(Hostile mode) : mode_(mode) {
    listen_ = loopbackSocket(port_, 256);
    std::mt19937 random(7);
    garbage_.resize(64 << 10);
    for (char& c : garbage_) c = char(random());
    thread_ = std::thread([this] { serve(); });
  }
  ~HostileServer() {
    stop_ = true;
    thread_.join();
    for (auto& [fd, c] : conns_) ::close(fd);
    ::close(listen_);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int requests(const std::string& path) const {
    std::lock_guard<std::mutex> lock(m_);
    auto it = requests_.find(path);
    return it == requests_.end() ? 0 : it->second;
  }
  int maxOpen(const std::string& path) const {
    std::lock_guard<std::mutex> lock(m_);
    auto it = maxOpen_.find(path);
    return it == maxOpen_.end() ? 0 : it->second;
  }

 private:
  static constexpr size_t kHugeBytes = size_t(50) << 20;
  struct Conn {
    std::string head;
    std::string path;  // once the request line is read
    std::string out;   // bytes to write next
    size_t bodyLeft = 0;
    Clock::time_point next{};
    bool closeAfter = false;
  };
  void opened(Conn& c) {
    const size_t sp = c.head.find(' '), end = c.head.find_first_of("? ", sp + 1);
    c.path = c.head.substr(sp + 1, end - sp - 1);
    std::lock_guard<std::mutex> lock(m_);
    ++requests_[c.path];
    maxOpen_[c.path] = std::max(maxOpen_[c.path], ++open_[c.path]);
    switch (mode_) {
      case Hostile::Hang:
        break;
      case Hostile::Trickle:
        c.out = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n#";
        c.bodyLeft = 100000 - 1;
        break;
      case Hostile::Huge:
        c.out = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kHugeBytes) + "\r\n\r\n#";
        c.bodyLeft = kHugeBytes - 1;
        break;
      case Hostile::Garbage:
        c.out = garbage_;
        c.closeAfter = true;
        break;
    }
  }
  void closed(int fd) {
    Conn& c = conns_[fd];
    if (!c.path.empty()) {
      std::lock_guard<std::mutex> lock(m_);
      --open_[c.path];
    }
    ::close(fd);
    conns_.erase(fd);
  }
  // Writes what is due; false once the connection is to be closed.
  bool write(int fd, Conn& c) {
    const auto now = Clock::now();
    if (c.out.empty() && c.bodyLeft > 0 && now >= c.next) {
      const size_t n = mode_ == Hostile::Trickle ? 1 : std::min<size_t>(c.bodyLeft, 64 << 10);
      c.out.assign(n, 'x');
      c.bodyLeft -= n;
      if (mode_ == Hostile::Trickle) c.next = now + std::chrono::milliseconds(20);
    }
    if (c.out.empty()) return !(c.closeAfter && c.bodyLeft == 0);
    const ssize_t n = ::send(fd, c.out.data(), c.out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
    c.out.erase(0, size_t(n));
    return !(c.out.empty() && c.closeAfter);
  }
  void serve() {
    while (!stop_) {
      std::vector<pollfd> fds;
      for (auto& [fd, c] : conns_) fds.push_back({fd, short(POLLIN | (c.out.empty() ? 0 : POLLOUT)), 0});
      fds.push_back({listen_, POLLIN, 0});
      ::poll(fds.data(), fds.size(), 5);
      for (size_t i = 0; i + 1 < fds.size(); ++i) {
        const int fd = fds[i].fd;
        Conn& c = conns_[fd];
        if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
          char buf[4096];
          const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
          if (n == 0 || (n < 0 && errno != EAGAIN)) {
            closed(fd);
            continue;
          }
          if (n > 0) c.head.append(buf, size_t(n));
          if (c.path.empty() && c.head.find("\r\n\r\n") != std::string::npos) opened(c);
        }
        if (!c.path.empty() && !write(fd, c)) closed(fd);
      }
      if (fds.back().revents & POLLIN) {
        const int fd = ::accept(listen_, nullptr, nullptr);
        if (fd >= 0) conns_[fd] = Conn{};
      }
    }
  }
  Hostile mode_;
  std::string garbage_;
  int listen_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::map<int, Conn> conns_;  // server thread only
  mutable std::mutex m_;
  std::map<std::string, int> requests_, open_, maxOpen_;
};

// A one-off call of the app, and the path it reaches.
struct OneOff {
  const char* name;
  const char* path;
  void (*run)(NetApp& net);
};

// Touches "Enviar" of the add form again and again, the loop turning between
// the touches (a test tap would wait for the open check to end).
void tapSend(NetApp& net) {
  TestApp& t = *net.app;
  t.datos().seleccion_vivienda = "anadir";
  t.app->funcionesbotonesinferiores->limpiarprevia();
  t.app->funcionesusuarios->escenaprincipal();
  auto ids = t.trt.fields.inReadingOrder();
  ASSERT_EQ(ids.size(), 3u);
  t.trt.fields.setText(ids[0], "Casa");
  t.trt.fields.setText(ids[1], "beto");
  t.trt.fields.setText(ids[2], "clave-beto");
  auto button = t.findText("Enviar");
  ASSERT_TRUE(button);
  const float x = button->x + button->w / 2, y = button->y + button->h / 2;
  for (int i = 0; i < 4; ++i) {
    net.turnFor(150);
    // Where the notice that the check still waits covers the button, the touch
    // closes it.
    t.trt.loop().touch(rt::Phase::Began, x, y);
    net.turnFor(60);
    t.trt.loop().touch(rt::Phase::Ended, x, y);
  }
}

const OneOff kOneOffs[] = {
    {"target", "/zelvo/php/publiestado_up.php/", [](NetApp& n) { n.app->app->commands->enviamos_tempsel_mqtt(22); }},
    {"account check", "/zelvo/php/comprobar_user_desde_app_hash.php", tapSend},
    {"registration", "/zelvo/php/insertar_desde_app_hash.php",
     [](NetApp& n) {
       n.app->app->registration->registerDevice({"ana", "secreta", "T1", "Salon"}, {});
     }},
    {"programme period", "/zelvo/anadir_dia_programacion15_a_db_hash.php/",
     [](NetApp& n) {
       n.app->app->g.prog_dia[0] = std::string(96, '0');  // a period goes only into a day received
       n.app->app->programmes->enviar_datos_programacion15_server(8, 9, 0, 30, 1, 1);
     }},
    {"profile value", "/zelvo/cambiar_perfil_temperatura_programacion15_hash.php/",
     [](NetApp& n) { n.app->app->programmes->cambiar_perfil_temperatura_programacion15(3, 21.5); }},
    {"day copy", "/zelvo/copiarprogramaciondias15min.php/",
     [](NetApp& n) { n.app->app->programmes->copiarprogramaciondias(1, 2); }},
    {"programme clear", "/zelvo/limpiarprogramacion15min.php/",
     [](NetApp& n) { n.app->app->programmes->limpiarprogramacioncompleta(); }},
    {"thermostat settings", "/zelvo/php/publiestado_up.php/",
     [](NetApp& n) { n.app->app->commands->enviamosdatoshistemqtt(); }},
    {"monthly target", "/zelvo/php/cambiar_consumo_mensual.php/",
     [](NetApp& n) {
       n.app->app->consumption->envio_consumo_mensual(
           rt::TouchEvent{.phase = rt::Phase::Ended, .time = n.app->trt.clock.now() + 1000});
     }},
};

// One case per server and call: each watches its call for 2.5 s of real time, so
// they run side by side.
class HostileOneOffs : public ::testing::TestWithParam<std::tuple<Hostile, size_t>> {};

TEST_P(HostileOneOffs, KeepTheLoopMovingTheMemoryBoundedAndOneRequestOpen) {
  const OneOff& c = kOneOffs[std::get<1>(GetParam())];
  HostileServer server(std::get<0>(GetParam()));
  // Each call ends after 1.5 s at the most, as a hung one does at the client's bound.
  NetApp net(server.url(), {.connectTimeoutMs = 1000, .totalTimeoutMs = 1500});
  Datos& d = net.app->datos();
  d.idzelvo = "T1";
  d.zona = "Salon";
  d.tempsel = 300;
  d.tipo_de_dispostivo = "ZELVO";
  d.calref = "C";
  d.histe = "0.5";
  net.turnFor(50);
  const long usualKib = residentKib();
  c.run(net);
  const NetApp::Longest longest = net.turnsFor(2500);
  const long afterKib = residentKib();
  std::printf("%s: %d requests, %d open at once, longest turn %.1f ms (%.1f ms of CPU), %ld then %ld KiB\n", c.name,
              server.requests(c.path), server.maxOpen(c.path), longest.wall, longest.cpu, usualKib, afterKib);
  EXPECT_GE(server.requests(c.path), 1);
  EXPECT_EQ(server.maxOpen(c.path), 1);
  // No turn works for 100 ms; none waits on the network (a call blocking
  // until its 1.5 s timeout would).
  EXPECT_LT(longest.cpu, 100);
  EXPECT_LT(longest.wall, 1000);
  if (!kUnderAddressSanitizer) {
    EXPECT_LT(afterKib, 2 * usualKib);
  }
  EXPECT_FALSE(net.app->trt.console.contains("clave-beto"));
}

std::string hostileName(const ::testing::TestParamInfo<std::tuple<Hostile, size_t>>& info) {
  const char* const names[] = {"Hang", "Trickle", "Huge", "Garbage"};
  std::string call = kOneOffs[std::get<1>(info.param)].name;
  for (char& ch : call)
    if (ch == ' ') ch = '_';
  return std::string(names[int(std::get<0>(info.param))]) + "_" + call;
}

INSTANTIATE_TEST_SUITE_P(Servers, HostileOneOffs,
                         ::testing::Combine(::testing::Values(Hostile::Hang, Hostile::Trickle, Hostile::Huge,
                                                              Hostile::Garbage),
                                            ::testing::Range(size_t(0), std::size(kOneOffs))),
                         hostileName);

}  // namespace
}  // namespace zelvo::test
