// CurlHttp against servers on 127.0.0.1: replies, errors, timeouts, connection
// reuse, cancelling, and certificate checks with a certificate made here.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

#include "runtime/curl/CurlHttp.h"
#include "runtime/backend/BackendTestDirs.h"

namespace rt {
namespace {

using Ms = std::chrono::milliseconds;

// Serves a server (plain or TLS) on a free loopback port from a thread.
class Serving {
 public:
  explicit Serving(httplib::Server& server) : server_(server) {
    server_.set_tcp_nodelay(true);
    server_.set_keep_alive_max_count(1000);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(Ms(1));
  }
  ~Serving() {
    server_.stop();
    thread_.join();
  }
  int port() const { return port_; }

 private:
  httplib::Server& server_;
  int port_ = 0;
  std::thread thread_;
};

// A loopback socket: listening (the kernel accepts connections, nobody ever
// answers) or bound only (connections are refused).
class RawSocket {
 public:
  explicit RawSocket(bool listening) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    if (listening) ::listen(fd_, 16);
  }
  ~RawSocket() { ::close(fd_); }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// Runs the client until `count` completions came or `limit` passed.
std::vector<HttpResult> drive(CurlHttp& http, size_t count, std::vector<HttpResult>& got, Ms limit = Ms(5000)) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (got.size() < count && std::chrono::steady_clock::now() < end) {
    http.poll();
    if (got.size() < count) http.wait(20);
  }
  return got;
}

HttpResult fetch(CurlHttp& http, const std::string& url) {
  std::vector<HttpResult> got;
  http.get(url, [&](const HttpResult& r) { got.push_back(r); });
  drive(http, 1, got);
  EXPECT_EQ(got.size(), 1u) << url;
  return got.empty() ? HttpResult{} : got[0];
}

class CurlHttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.Get("/hola", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("#hola,mundo,", "text/plain");
    });
    server.Get("/nada", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no hay", "text/plain");
    });
    server.Get("/puerto", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex);
      ports.insert(req.remote_port);
      res.set_content("ok", "text/plain");
    });
    serving = std::make_unique<Serving>(server);
  }
  void TearDown() override { serving.reset(); }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(serving->port()) + path;
  }

  httplib::Server server;
  std::unique_ptr<Serving> serving;
  std::mutex mutex;
  std::set<int> ports;
};

TEST_F(CurlHttpTest, RepliesAndFailures) {
  RawSocket closed(false), silent(true);
  struct Case {
    const char* name;
    std::string url;
    bool transportError;
    long status;
    std::string body;
  } cases[] = {
      {"reply", url("/hola"), false, 200, "#hola,mundo,"},
      {"not found keeps its body", url("/nada"), false, 404, "no hay"},
      {"refused", "http://127.0.0.1:" + std::to_string(closed.port()) + "/x", true, 0, ""},
      {"accepts and never answers", "http://127.0.0.1:" + std::to_string(silent.port()) + "/x", true, 0, ""},
  };
  CurlHttpOptions options;
  options.connectTimeoutMs = 300;
  options.totalTimeoutMs = 300;
  CurlHttp http(options);
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto start = std::chrono::steady_clock::now();
    HttpResult r = fetch(http, c.url);
    EXPECT_EQ(r.transportError, c.transportError);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.body, c.body);
    if (c.transportError) {
      EXPECT_FALSE(r.error.empty());
    } else {
      EXPECT_EQ(r.contentType, "text/plain");
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, Ms(2000));
    EXPECT_EQ(http.inFlight(), 0);
  }
}

TEST_F(CurlHttpTest, SilentServerTimesOutAfterTheTotalBound) {
  RawSocket silent(true);
  CurlHttpOptions options;
  options.totalTimeoutMs = 300;
  CurlHttp http(options);
  auto start = std::chrono::steady_clock::now();
  HttpResult r = fetch(http, "http://127.0.0.1:" + std::to_string(silent.port()) + "/x");
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(r.transportError);
  EXPECT_NE(r.error.find("imed out"), std::string::npos) << r.error;
  EXPECT_GE(took, Ms(280));
  EXPECT_LT(took, Ms(1500));
}

TEST_F(CurlHttpTest, CompletionsRunOnlyFromPoll) {
  CurlHttp http;
  int done = 0;
  http.get(url("/hola"), [&](const HttpResult&) { ++done; });
  EXPECT_EQ(http.inFlight(), 1);
  for (int i = 0; i < 20; ++i) http.wait(10);
  EXPECT_EQ(done, 0);
  while (http.inFlight() > 0) {
    http.poll();
    http.wait(10);
  }
  EXPECT_EQ(done, 1);
}

TEST_F(CurlHttpTest, SequentialRequestsReuseOneConnection) {
  CurlHttp http;
  for (int i = 0; i < 20; ++i) EXPECT_EQ(fetch(http, url("/puerto")).body, "ok");
  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_EQ(ports.size(), 1u);
  EXPECT_EQ(http.connectionsOpened(), 1);
}

TEST_F(CurlHttpTest, CancelAllRunsNoCompletion) {
  CurlHttp http;
  int done = 0;
  for (int i = 0; i < 3; ++i) http.get(url("/hola"), [&](const HttpResult&) { ++done; });
  http.poll();
  http.cancelAll();
  EXPECT_EQ(http.inFlight(), 0);
  for (int i = 0; i < 10; ++i) {
    http.wait(10);
    http.poll();
  }
  EXPECT_EQ(done, 0);
  // The client still works afterwards.
  EXPECT_EQ(fetch(http, url("/hola")).status, 200);
}

TEST_F(CurlHttpTest, CompletionMayStartRequestsOrCancelTheRest) {
  CurlHttp http;
  std::vector<HttpResult> got;
  http.get(url("/hola"), [&](const HttpResult& r) {
    got.push_back(r);
    http.get(url("/nada"), [&](const HttpResult& r2) { got.push_back(r2); });
  });
  drive(http, 2, got);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].status, 404);

  int done = 0;
  for (int i = 0; i < 4; ++i)
    http.get(url("/hola"), [&](const HttpResult&) {
      ++done;
      http.cancelAll();
    });
  auto end = std::chrono::steady_clock::now() + Ms(3000);
  while (http.inFlight() > 0 && std::chrono::steady_clock::now() < end) {
    http.poll();
    http.wait(10);
  }
  EXPECT_EQ(done, 1);
  EXPECT_EQ(http.inFlight(), 0);
}

// A self-signed certificate for 127.0.0.1, written as PEM files.
struct SelfSigned {
  std::string certFile, keyFile;
  explicit SelfSigned(const test::TempDir& dir) {
    certFile = dir.str() + "/cert.pem";
    keyFile = dir.str() + "/key.pem";
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* x = X509_new();
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
    X509_gmtime_adj(X509_getm_notBefore(x), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x), 3600);
    X509_set_pubkey(x, key);
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(x, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"}, {NID_basic_constraints, "critical,CA:TRUE"}}) {
      X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
      X509_add_ext(x, ext, -1);
      X509_EXTENSION_free(ext);
    }
    X509_sign(x, key, EVP_sha256());
    FILE* f = std::fopen(certFile.c_str(), "w");
    PEM_write_X509(f, x);
    std::fclose(f);
    f = std::fopen(keyFile.c_str(), "w");
    PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
    X509_free(x);
    EVP_PKEY_free(key);
  }
};

TEST(CurlHttpsTest, SelfSignedIsRefusedWithoutItsCaAndAcceptedWithIt) {
  test::TempDir dir;
  SelfSigned cert(dir);
  httplib::SSLServer server(cert.certFile.c_str(), cert.keyFile.c_str());
  ASSERT_TRUE(server.is_valid());
  server.Get("/seguro", [](const httplib::Request&, httplib::Response& res) { res.set_content("#si,", "text/plain"); });
  Serving serving(server);
  std::string url = "https://127.0.0.1:" + std::to_string(serving.port()) + "/seguro";

  CurlHttp plain;
  HttpResult refused = fetch(plain, url);
  EXPECT_TRUE(refused.transportError);
  EXPECT_TRUE(refused.body.empty());

  CurlHttpOptions options;
  options.caFile = cert.certFile;
  CurlHttp trusting(options);
  HttpResult accepted = fetch(trusting, url);
  EXPECT_FALSE(accepted.transportError) << accepted.error;
  EXPECT_EQ(accepted.status, 200);
  EXPECT_EQ(accepted.body, "#si,");
}

}  // namespace
}  // namespace rt
