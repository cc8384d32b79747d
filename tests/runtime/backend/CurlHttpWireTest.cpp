// What CurlHttp puts on the wire and what it takes back: each call sent once
// whatever the server does with the connection, no redirect followed, replies
// cut at the size bound, kept connections and resumed TLS sessions with the CA
// read once, and the cause of each failure logged without the query.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/wait.h>

#include "runtime/backend/LoopbackServers.h"
#include "support/LoopbackSocket.h"

namespace rt {
#if defined(__SANITIZE_ADDRESS__)
constexpr long kSanitizerFactor = 4;
#else
constexpr long kSanitizerFactor = 1;
#endif

namespace {

using namespace test;
using Clock = std::chrono::steady_clock;

// What the server does with the n-th request it reads.
enum class Act {
  Reply,               // "#ok", connection kept
  SlowReply,           // the same after 100 ms
  CloseBeforeReply,    // reads the request, closes without a byte
  CloseAfterHeaders,   // headers announcing 100 bytes, 4 of them, then closes
  ReplyThenIdleClose,  // replies, and closes the connection after 30 ms idle
};

// HTTP/1.1 on bare loopback sockets, acting on each request line by its number
// (from 0, over all connections) as the plan says, and `rest` after the plan.
class ScriptedServer {
 public:
  ScriptedServer(std::vector<Act> plan, Act rest) : plan_(std::move(plan)), rest_(rest) {
    listen_ = zelvo::test::loopbackSocket(port_, 16);
    acceptor_ = std::thread([this] { acceptLoop(); });
  }
  ~ScriptedServer() {
    stop_ = true;
    acceptor_.join();
    for (auto& t : connections_) t.join();
    ::close(listen_);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/zelvo/estado"; }
  int requests() const { return requests_; }
  int connections() const { return int(accepted_); }

 private:
  bool readable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    auto end = Clock::now() + Ms(ms);
    while (!stop_ && Clock::now() < end)
      if (::poll(&p, 1, 10) > 0) return true;
    return false;
  }
  void acceptLoop() {
    while (!stop_) {
      if (!readable(listen_, 20)) continue;
      int fd = ::accept(listen_, nullptr, nullptr);
      if (fd < 0) continue;
      ++accepted_;
      connections_.emplace_back([this, fd] { serve(fd); });
    }
  }
  static void send(int fd, const std::string& s) { (void)!::write(fd, s.data(), s.size()); }
  void serve(int fd) {
    const std::string ok = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 3\r\n\r\n#ok";
    std::string in;
    bool idleClose = false;
    while (!stop_) {
      if (!readable(fd, idleClose ? 30 : 5000)) break;
      char buf[4096];
      ssize_t n = ::read(fd, buf, sizeof buf);
      if (n <= 0) break;
      in.append(buf, size_t(n));
      size_t end = in.find("\r\n\r\n");
      if (end == std::string::npos) continue;
      in.erase(0, end + 4);
      int index = requests_++;
      Act act = size_t(index) < plan_.size() ? plan_[size_t(index)] : rest_;
      if (act == Act::CloseBeforeReply) break;
      if (act == Act::CloseAfterHeaders) {
        send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n#par");
        break;
      }
      if (act == Act::SlowReply) std::this_thread::sleep_for(Ms(100));
      send(fd, ok);
      idleClose = act == Act::ReplyThenIdleClose;
    }
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
  }

  std::vector<Act> plan_;
  Act rest_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::atomic<int> accepted_{0};
  std::thread acceptor_;
  std::vector<std::thread> connections_;  // touched by the acceptor only until stop
};

TEST(CurlHttpWireTest, EachCallGoesOnTheWireOnce) {
  struct Case {
    const char* name;
    std::vector<Act> plan;
    Act rest;
    std::vector<int> batches;  // calls sent together, batch after batch
    int gapMs;                 // between batches
    std::vector<bool> succeeds;
    int requests;
  } cases[] = {
      {"kept connection closed before the reply",
       {Act::Reply, Act::CloseBeforeReply},
       Act::Reply,
       {1, 1},
       0,
       {true, false},
       2},
      {"new connection closed before the reply", {Act::CloseBeforeReply}, Act::Reply, {1}, 0, {false}, 1},
      {"closed after the headers", {Act::Reply, Act::CloseAfterHeaders}, Act::Reply, {1, 1}, 0, {true, false}, 2},
      {"every kept connection closes before the reply",
       {Act::SlowReply, Act::SlowReply, Act::SlowReply},
       Act::CloseBeforeReply,
       {3, 1},
       0,
       {true, true, true, false},
       4},
      {"kept connection closed while idle", {}, Act::ReplyThenIdleClose, {1, 1, 1, 1}, 80, {true, true, true, true}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedServer server(c.plan, c.rest);
    CurlHttpOptions options;
    options.totalTimeoutMs = 2000;
    CurlHttp http(options);
    std::vector<HttpResult> got;
    size_t expected = 0;
    for (int batch : c.batches) {
      if (expected > 0) std::this_thread::sleep_for(Ms(c.gapMs));
      for (int i = 0; i < batch; ++i) http.get(server.url(), [&](const HttpResult& r) { got.push_back(r); });
      expected += size_t(batch);
      drive(http, expected, got);
    }
    ASSERT_EQ(got.size(), c.succeeds.size());
    for (size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE("call " + std::to_string(i));
      EXPECT_EQ(!got[i].transportError, c.succeeds[i]) << got[i].error;
      EXPECT_EQ(got[i].body, c.succeeds[i] ? "#ok" : "");
      if (!c.succeeds[i]) {
        EXPECT_FALSE(got[i].error.empty());
      }
    }
    // A re-sent request would have reached the server before the failure was reported.
    std::this_thread::sleep_for(Ms(50));
    EXPECT_EQ(server.requests(), c.requests);
  }
}

TEST(CurlHttpWireTest, RedirectsAreFailedCallsAndNeverFollowed) {
  TempDir dir;
  SelfSigned cert(dir);
  std::atomic<int> reached{0};
  httplib::Server plain;
  httplib::SSLServer tls(cert.certFile.c_str(), cert.keyFile.c_str());
  for (httplib::Server* s : {&plain, static_cast<httplib::Server*>(&tls)})
    s->Get("/destino", [&](const httplib::Request&, httplib::Response& res) {
      ++reached;
      res.set_content("#llegado,", "text/plain");
    });
  Serving servingTls(tls);
  int plainPort = 0;
  plain.Get(R"(/(\d+)/(http|https))", [&](const httplib::Request& req, httplib::Response& res) {
    int port = req.matches[2] == "http" ? plainPort : servingTls.port();
    res.set_redirect(std::string(req.matches[2]) + "://127.0.0.1:" + std::to_string(port) + "/destino",
                     std::stoi(req.matches[1]));
    res.set_content("#redirigido,", "text/plain");
  });
  Serving servingPlain(plain);
  plainPort = servingPlain.port();

  CurlHttpOptions options;
  options.caFile = cert.certFile;
  CurlHttp http(options);
  for (int status : {301, 302, 303, 307, 308})
    for (const char* scheme : {"http", "https"}) {
      SCOPED_TRACE(std::to_string(status) + " to " + scheme);
      HttpResult r = fetch(http, "http://127.0.0.1:" + std::to_string(plainPort) + "/" + std::to_string(status) + "/" +
                                     scheme + "?&user=u&newpass=p");
      EXPECT_TRUE(r.transportError);
      EXPECT_EQ(r.status, status);
      EXPECT_EQ(r.body, "");
      EXPECT_NE(r.error.find("redirect refused"), std::string::npos) << r.error;
    }
  EXPECT_EQ(reached, 0);
  // The destinations themselves answer.
  EXPECT_EQ(fetch(http, "https://127.0.0.1:" + std::to_string(servingTls.port()) + "/destino").body, "#llegado,");
}

long procStatusKb(const char* key) {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::strlen(key)));
  return -1;
}

TEST(CurlHttpWireTest, RepliesAreCutAtTheSizeBound) {
  const size_t limit = CurlHttpOptions{}.maxReplyBytes;
  ASSERT_EQ(limit, size_t(1) << 20);
  std::atomic<size_t> endlessSent{0};
  httplib::Server server;
  auto fixed = [&](size_t n) {
    return [n](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(n, '#'), "text/plain"); };
  };
  auto chunked = [&](size_t n) {
    return [n, &endlessSent](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [n, &endlessSent](size_t offset, httplib::DataSink& sink) {
        static const std::string block(64 * 1024, '#');
        size_t len = std::min(block.size(), n - offset);
        if (len == 0) {
          sink.done();
          return true;
        }
        if (!sink.write(block.data(), len)) return false;
        if (n == SIZE_MAX) endlessSent += len;
        return true;
      });
    };
  };
  server.Get("/exacto", fixed(limit));
  server.Get("/exacto-trozos", chunked(limit));
  server.Get("/uno-mas", fixed(limit + 1));
  server.Get("/uno-mas-trozos", chunked(limit + 1));
  server.Get("/sin-fin", chunked(SIZE_MAX));
  server.Get("/corto", fixed(1));
  Serving serving(server);

  struct Case {
    const char* path;
    bool fits;
  } cases[] = {{"/exacto", true},
               {"/exacto-trozos", true},
               {"/uno-mas", false},
               {"/uno-mas-trozos", false},
               {"/sin-fin", false}};
  CurlHttp http;
  // libcurl is opened at the first request: its libraries are not what is measured.
  ASSERT_FALSE(fetch(http, "http://127.0.0.1:" + std::to_string(serving.port()) + "/corto").transportError);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::ofstream("/proc/self/clear_refs") << "5";  // restarts the peak RSS count
    long before = procStatusKb("VmRSS:");
    HttpResult r = fetch(http, "http://127.0.0.1:" + std::to_string(serving.port()) + c.path);
    long peakGrowthKb = procStatusKb("VmHWM:") - before;
    std::printf("%s: peak RSS %+ld KiB\n", c.path, peakGrowthKb);
    EXPECT_EQ(r.transportError, !c.fits) << r.error;
    EXPECT_EQ(r.body.size(), c.fits ? limit : 0u);
    if (!c.fits) {
      EXPECT_NE(r.error.find("reply too large"), std::string::npos) << r.error;
    }
    // The body, its copy in the result and libcurl's buffers: a few times the bound
    // (AddressSanitizer's red zones and quarantine take as much again).
    EXPECT_LT(peakGrowthKb, (long(4 * limit / 1024) + 4096) * kSanitizerFactor);
  }
  // Stopped at the bound rather than read to the end: what the server wrote
  // before its writes failed is the bound plus the sockets' buffers.
  EXPECT_LT(endlessSent.load(), 16 * limit);
}

// TLS server counting its handshakes and how many of them resumed a session.
struct CountingTls {
  httplib::SSLServer server;
  std::atomic<int> requests{0};
  explicit CountingTls(const SelfSigned& cert) : server(cert.certFile.c_str(), cert.keyFile.c_str()) {
    server.Get("/poll", [this](const httplib::Request&, httplib::Response& res) {
      ++requests;
      res.set_content("#ok,", "text/plain");
    });
    server.Get("/close", [this](const httplib::Request&, httplib::Response& res) {
      ++requests;
      res.set_header("Connection", "close");
      res.set_content("#ok,", "text/plain");
    });
  }
  long handshakes() const { return SSL_CTX_sess_accept_good(server.ssl_context()); }
  long resumed() const { return SSL_CTX_sess_hits(server.ssl_context()); }
};

TEST(CurlHttpWireTest, PollsKeepOneConnectionAndNewConnectionsResumeTheSession) {
  TempDir dir;
  SelfSigned cert(dir);
  CountingTls counting(cert);
  Serving serving(counting.server);
  std::string base = "https://127.0.0.1:" + std::to_string(serving.port());
  CurlHttpOptions options;
  options.caFile = dir.str() + "/ca-copia.pem";
  std::filesystem::copy_file(cert.certFile, *options.caFile);
  CurlHttp http(options);

  for (int i = 0; i < 16; ++i) ASSERT_EQ(fetch(http, base + "/poll").body, "#ok,");
  EXPECT_EQ(counting.handshakes(), 1);
  EXPECT_EQ(http.connectionsOpened(), 1);

  // The CA file is gone: connections made after it still verify, from the
  // certificates read once.
  std::filesystem::remove(*options.caFile);
  for (int i = 0; i < 16; ++i) ASSERT_EQ(fetch(http, base + "/close").body, "#ok,") << i;
  // The first goes on the kept connection; each later one on a new connection
  // that resumes the session.
  EXPECT_EQ(http.connectionsOpened(), 16);
  EXPECT_EQ(counting.handshakes(), 16);
  EXPECT_EQ(counting.resumed(), 15);
  EXPECT_EQ(counting.requests, 32);
  EXPECT_EQ(http.tlsSessionsResumed(), 15);

  // Another client verifies on its own: without the CA nothing is trusted.
  CurlHttp plain;
  HttpResult refused = fetch(plain, base + "/poll");
  EXPECT_TRUE(refused.transportError);
  EXPECT_NE(refused.error.find("certificate"), std::string::npos) << refused.error;
}

// TLS on bare loopback sockets: answers "#ok," on a kept connection and, once
// the connection has been idle for 30 ms, closes it itself with its
// close_notify, as a service does after its keep-alive time-out.
class IdleClosingTls {
 public:
  explicit IdleClosingTls(const SelfSigned& cert) : ctx_(SSL_CTX_new(TLS_server_method())) {
    SSL_CTX_use_certificate_chain_file(ctx_, cert.certFile.c_str());
    SSL_CTX_use_PrivateKey_file(ctx_, cert.keyFile.c_str(), SSL_FILETYPE_PEM);
    listen_ = zelvo::test::loopbackSocket(port_, 16);
    acceptor_ = std::thread([this] { acceptLoop(); });
  }
  ~IdleClosingTls() {
    stop_ = true;
    acceptor_.join();
    for (auto& t : connections_) t.join();
    ::close(listen_);
    SSL_CTX_free(ctx_);
  }
  std::string url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/poll"; }
  // Waits until the server has closed `n` idle connections; false if that has not
  // come in `limit` (a fault of the server, not a time the test depends on).
  bool waitForIdleCloses(int n, Ms limit = Ms(10000)) {
    std::unique_lock lock(mutex_);
    return closed_.wait_for(lock, limit, [&] { return idleCloses_ >= n; });
  }
  std::atomic<int> requests{0}, handshakes{0}, resumed{0};

 private:
  static bool readable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
  }
  void acceptLoop() {
    while (!stop_) {
      if (!readable(listen_, 20)) continue;
      int fd = ::accept(listen_, nullptr, nullptr);
      if (fd >= 0) connections_.emplace_back([this, fd] { serve(fd); });
    }
  }
  void serve(int fd) {
    SSL* ssl = SSL_new(ctx_);
    SSL_set_fd(ssl, fd);
    bool idle = false;
    if (SSL_accept(ssl) == 1) {
      ++handshakes;
      if (SSL_session_reused(ssl)) ++resumed;
      std::string in;
      while (!stop_) {
        if (SSL_pending(ssl) == 0 && !readable(fd, 30)) {
          idle = in.empty();
          break;
        }
        char buf[4096];
        int n = SSL_read(ssl, buf, sizeof buf);
        if (n <= 0) break;
        in.append(buf, size_t(n));
        size_t end = in.find("\r\n\r\n");
        if (end == std::string::npos) continue;
        in.erase(0, end + 4);
        ++requests;
        const std::string ok = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 4\r\n\r\n#ok,";
        SSL_write(ssl, ok.data(), int(ok.size()));
      }
      if (idle) SSL_shutdown(ssl);  // the close_notify
    }
    SSL_free(ssl);
    ::close(fd);
    if (idle) {
      std::lock_guard lock(mutex_);
      ++idleCloses_;
      closed_.notify_all();
    }
  }

  SSL_CTX* ctx_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread acceptor_;
  std::vector<std::thread> connections_;  // touched by the acceptor only until stop
  std::mutex mutex_;
  std::condition_variable closed_;
  int idleCloses_ = 0;
};

// A TLS server closes an idle kept connection with its close_notify, which
// libcurl takes for a live connection: the call still goes out once, on a new one.
TEST(CurlHttpWireTest, KeptTlsConnectionClosedWhileIdleCostsNoCall) {
  TempDir dir;
  SelfSigned cert(dir);
  IdleClosingTls server(cert);
  CurlHttpOptions options;
  options.caFile = cert.certFile;
  CurlHttp http(options);
  EXPECT_EQ(fetch(http, server.url()).body, "#ok,");
  ASSERT_TRUE(server.waitForIdleCloses(1));
  HttpResult r = fetch(http, server.url());
  EXPECT_FALSE(r.transportError) << r.error;
  EXPECT_EQ(r.body, "#ok,");
  EXPECT_EQ(server.requests, 2);
  EXPECT_EQ(server.handshakes, 2);
  EXPECT_EQ(server.resumed, 1);
}

TEST(CurlHttpWireTest, EveryFailureIsLoggedWithItsCauseAndWithoutTheQuery) {
  TempDir dir;
  SelfSigned cert(dir);
  httplib::SSLServer tls(cert.certFile.c_str(), cert.keyFile.c_str());
  tls.Get("/zelvo/seguro", [](const httplib::Request&, httplib::Response& res) { res.set_content("#", "text/plain"); });
  Serving servingTls(tls);
  httplib::Server plain;
  plain.Get("/zelvo/lejos", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("http://127.0.0.1:1/zelvo/otra", 302);
  });
  plain.Get("/zelvo/grande", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(CurlHttpOptions{}.maxReplyBytes + 1, '#'), "text/plain");
  });
  plain.Get("/zelvo/roto", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
  Serving servingPlain(plain);
  RawSocket closed(false);
  auto at = [](int port) { return "127.0.0.1:" + std::to_string(port); };
  const std::string query = "?&user=ana&newpass=Marca-Secreta%207";

  struct Case {
    std::string address;  // scheme, host, port, path
    std::string cause;
  } cases[] = {
      {"https://" + at(servingTls.port()) + "/zelvo/seguro", "certificate"},
      {"http://" + at(servingPlain.port()) + "/zelvo/lejos", "redirect refused (HTTP 302)"},
      {"http://" + at(servingPlain.port()) + "/zelvo/grande", "reply too large"},
      {"http://" + at(servingPlain.port()) + "/zelvo/roto", "HTTP 500"},
      {"http://" + at(closed.port()) + "/zelvo/nadie", "onnect"},
  };
  CurlHttp http;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    ::testing::internal::CaptureStderr();
    fetch(http, c.address + query);
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("GET " + c.address), std::string::npos) << log;
    EXPECT_NE(log.find(c.cause), std::string::npos) << log;
    EXPECT_EQ(log.find("Marca"), std::string::npos) << log;
    EXPECT_EQ(log.find("user="), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  }
  // A reply that came is not logged.
  ::testing::internal::CaptureStderr();
  CurlHttpOptions trusting;
  trusting.caFile = cert.certFile;
  CurlHttp good(trusting);
  EXPECT_EQ(fetch(good, "https://" + at(servingTls.port()) + "/zelvo/seguro" + query).body, "#");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// The client's own floor is TLS 1.2, whatever the machine's OpenSSL policy
// allows. The check runs in a child process of this binary whose policy is the
// laxest (TLS 1.0 and security level 0), as some machines have; it first shows
// that a plain OpenSSL client gets through on TLS 1.1 there.
constexpr const char* kLaxPolicy =
    "openssl_conf = conf\n[conf]\nssl_conf = ssl\n[ssl]\nsystem_default = sys\n"
    "[sys]\nMinProtocol = TLSv1\nCipherString = DEFAULT:@SECLEVEL=0\n";

// Runs `child` (a disabled test of this binary) under the lax policy; its output.
std::string runUnderLaxPolicy(const std::string& child) {
  TempDir dir;
  const std::string policy = dir.str() + "/lax.cnf", out = dir.str() + "/child.txt";
  std::ofstream(policy) << kLaxPolicy;
  const std::string cmd = "OPENSSL_CONF='" + policy + "' /proc/" + std::to_string(::getpid()) +
                          "/exe --gtest_also_run_disabled_tests --gtest_filter=" + child + " >'" + out + "' 2>&1";
  const int rc = std::system(cmd.c_str());
  std::ifstream in(out);
  std::string log((std::istreambuf_iterator<char>(in)), {});
  EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << log;
  EXPECT_NE(log.find("[  PASSED  ] 1 test"), std::string::npos) << log;
  return log;
}

TEST(CurlHttpTlsFloor, ATls11ServerIsRefusedUnderALaxPolicy) { runUnderLaxPolicy("CurlHttpTlsFloor.DISABLED_Child"); }

// The client's own security level is 2: RSA keys under 2048 bits and SHA-1
// signatures are refused under the same lax policy. (The level also bounds DH
// keys; this machine's OpenSSL offers no finite-field DHE suite to show it.)
TEST(CurlHttpTlsFloor, WeakKeysAndSha1AreRefusedUnderALaxPolicy) {
  std::printf("%s", runUnderLaxPolicy("CurlHttpTlsFloor.DISABLED_WeakKeysChild").c_str());
}

// Run by the test above only.
TEST(CurlHttpTlsFloor, DISABLED_Child) {
  TempDir dir;
  SelfSigned cert(dir);
  httplib::SSLServer tls(cert.certFile.c_str(), cert.keyFile.c_str());
  SSL_CTX* ctx = tls.ssl_context();
  SSL_CTX_set_security_level(ctx, 0);
  ASSERT_EQ(SSL_CTX_set_min_proto_version(ctx, TLS1_1_VERSION), 1);
  ASSERT_EQ(SSL_CTX_set_max_proto_version(ctx, TLS1_1_VERSION), 1);
  tls.Get("/zelvo/viejo", [](const httplib::Request&, httplib::Response& res) { res.set_content("#", "text/plain"); });
  Serving serving(tls);

  {
    SSL_CTX* client = SSL_CTX_new(TLS_client_method());
    ASSERT_TRUE(client);
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(serving.port()));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    SSL* ssl = SSL_new(client);
    SSL_set_fd(ssl, fd);
    EXPECT_EQ(SSL_connect(ssl), 1) << "the lax policy is not in force: nothing to show";
    EXPECT_EQ(SSL_version(ssl), TLS1_1_VERSION);
    SSL_shutdown(ssl);
    SSL_free(ssl);
    ::close(fd);
    SSL_CTX_free(client);
  }

  CurlHttpOptions options;
  options.caFile = cert.certFile;
  CurlHttp http(options);
  HttpResult r = fetch(http, "https://127.0.0.1:" + std::to_string(serving.port()) + "/zelvo/viejo");
  EXPECT_TRUE(r.transportError) << r.body;
  EXPECT_EQ(r.body, "");
}

// Whether a plain OpenSSL client, verifying against `caFile` under the
// machine's policy, completes a handshake with the server on `port`.
bool plainClientConnects(int port, const std::string& caFile) {
  SSL_CTX* client = SSL_CTX_new(TLS_client_method());
  if (!client) return false;
  SSL_CTX_load_verify_locations(client, caFile.c_str(), nullptr);
  SSL_CTX_set_verify(client, SSL_VERIFY_PEER, nullptr);
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = false;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
    SSL* ssl = SSL_new(client);
    SSL_set_fd(ssl, fd);
    ok = SSL_connect(ssl) == 1;
    if (ok) SSL_shutdown(ssl);
    SSL_free(ssl);
  }
  ::close(fd);
  SSL_CTX_free(client);
  return ok;
}

// Run by the test above only.
TEST(CurlHttpTlsFloor, DISABLED_WeakKeysChild) {
  struct Case {
    const char* what;
    CertDesc cert;
    bool accepted;
  } cases[] = {
      {"RSA-1024 certificate", {.rsaBits = 1024}, false},
      {"RSA-2048 certificate", {.rsaBits = 2048}, true},
      {"SHA-1 signature by the CA", {.rsaBits = 2048, .digest = EVP_sha1, .issuedByCa = true}, false},
      {"SHA-256 signature by the CA", {.rsaBits = 2048, .issuedByCa = true}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    SelfSigned cert(dir, c.cert);
    httplib::SSLServer tls(cert.certFile.c_str(), cert.keyFile.c_str());
    ASSERT_TRUE(tls.is_valid());
    SSL_CTX* ctx = tls.ssl_context();
    SSL_CTX_set_security_level(ctx, 0);
    tls.Get("/zelvo/clave",
            [](const httplib::Request&, httplib::Response& res) { res.set_content("#", "text/plain"); });
    Serving serving(tls);
    EXPECT_TRUE(plainClientConnects(serving.port(), cert.caFile)) << "the lax policy is not in force: nothing to show";

    CurlHttpOptions options;
    options.caFile = cert.caFile;
    CurlHttp http(options);
    HttpResult r = fetch(http, "https://127.0.0.1:" + std::to_string(serving.port()) + "/zelvo/clave");
    std::printf("%-28s %s%s\n", c.what, r.transportError ? "refused: " : "accepted", r.error.c_str());
    EXPECT_EQ(r.transportError, !c.accepted) << r.error;
    EXPECT_EQ(r.body, c.accepted ? "#" : "");
  }
}

}  // namespace
}  // namespace rt
