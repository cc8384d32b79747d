// CurlHttp against servers on 127.0.0.1: replies, errors, timeouts, connection
// reuse, cancelling, and certificate checks with a certificate made here.
#include <mutex>
#include <set>

#include <gtest/gtest.h>

#include "runtime/backend/LoopbackServers.h"

namespace rt {
namespace {

using namespace test;

// Handlers run on the server's threads while the test body runs on its own, so the mutex guards
// the set of ports.
class CurlHttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.Get("/hola",
               [](const httplib::Request&, httplib::Response& res) { res.set_content("#hola,mundo,", "text/plain"); });
    server.Get("/nada", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no hay", "text/plain");
    });
    server.Get("/puerto", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex);
      // A TCP connection keeps its client port for life, so the number of distinct ports tells how
      // many connections carried the requests.
      ports.insert(req.remote_port);
      res.set_content("ok", "text/plain");
    });
    serving = std::make_unique<Serving>(server);
  }
  // Members are destroyed in reverse order, so the ports and the mutex would go before the server
  // thread stops. Ending the serving here keeps a late handler from touching them.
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
  // With both bounds at 300 ms, even the silent case ends well inside the 2000 ms checked below.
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
      // A 404 lands here too: any complete HTTP reply counts as a working transport and keeps its
      // status, type and body.
      EXPECT_EQ(r.contentType, "text/plain");
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, Ms(2000));
    EXPECT_EQ(http.inFlight(), 0);
  }
}

TEST_F(CurlHttpTest, SilentServerTimesOutAfterTheTotalBound) {
  RawSocket silent(true);
  CurlHttpOptions options;
  // Only the total bound is changed, so it is the one that must end the call: the connection
  // succeeds and no reply follows.
  options.totalTimeoutMs = 300;
  CurlHttp http(options);
  auto start = std::chrono::steady_clock::now();
  HttpResult r = fetch(http, "http://127.0.0.1:" + std::to_string(silent.port()) + "/x");
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(r.transportError);
  // The missing first letter lets the check match both "Timed out" and "timed out".
  EXPECT_NE(r.error.find("imed out"), std::string::npos) << r.error;
  // 20 ms under the bound leaves room for timer rounding, yet an immediate failure would still be
  // caught.
  EXPECT_GE(took, Ms(280));
  EXPECT_LT(took, Ms(1500));
}

TEST_F(CurlHttpTest, CompletionsRunOnlyFromPoll) {
  CurlHttp http;
  int done = 0;
  http.get(url("/hola"), [&](const HttpResult&) { ++done; });
  // A call counts as in flight from get() on, before any poll.
  EXPECT_EQ(http.inFlight(), 1);
  // Up to 200 ms of waiting gives the reply time to arrive, yet wait() alone must not deliver it.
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
  // The server's view and the client's own counter must agree: twenty requests, one client port,
  // one connection opened.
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
  // Ten more rounds give a completion that survived the cancel a chance to show itself.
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
  // The second get() is made from inside poll(), while the client is still handling the first
  // completion, so its bookkeeping must allow new calls there.
  http.get(url("/hola"), [&](const HttpResult& r) {
    got.push_back(r);
    http.get(url("/nada"), [&](const HttpResult& r2) { got.push_back(r2); });
  });
  drive(http, 2, got);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].status, 404);

  int done = 0;
  // The first completion cancels the other three. Even if their replies have already arrived in
  // the same poll, they must not be delivered, so the count stays at 1 rather than 4.
  for (int i = 0; i < 4; ++i)
    http.get(url("/hola"), [&](const HttpResult&) {
      ++done;
      http.cancelAll();
    });
  // The deadline turns a call that never leaves the in-flight count into a failed check instead of
  // a hang.
  auto end = std::chrono::steady_clock::now() + Ms(3000);
  while (http.inFlight() > 0 && std::chrono::steady_clock::now() < end) {
    http.poll();
    http.wait(10);
  }
  EXPECT_EQ(done, 1);
  EXPECT_EQ(http.inFlight(), 0);
}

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
  // Verification fails during the handshake, before any request is sent, so there is no body to
  // keep.
  EXPECT_TRUE(refused.body.empty());

  CurlHttpOptions options;
  // A self-signed certificate is its own issuer, so the same file serves as the CA.
  options.caFile = cert.certFile;
  CurlHttp trusting(options);
  HttpResult accepted = fetch(trusting, url);
  EXPECT_FALSE(accepted.transportError) << accepted.error;
  EXPECT_EQ(accepted.status, 200);
  EXPECT_EQ(accepted.body, "#si,");
}

}  // namespace
}  // namespace rt
