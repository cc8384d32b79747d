// Fetching a reply at the size bound and one past it (whole and in chunks, and
// one that never ends) from a loopback server: the time the client takes to
// take the bound or stop at it (tests/runtime/backend/CurlHttpWireTest.cpp holds
// what it keeps and how much memory that takes).
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <httplib.h>

#include "runtime/curl/CurlHttp.h"

namespace {

struct BoundServer {
  httplib::Server server;
  std::thread thread;
  int port = 0;
  BoundServer() {
    const size_t limit = rt::CurlHttpOptions{}.maxReplyBytes;
    auto chunked = [](size_t n) {
      return [n](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [n](size_t offset, httplib::DataSink& sink) {
          static const std::string block(64 * 1024, '#');
          const size_t len = std::min(block.size(), n - offset);
          if (len == 0) {
            sink.done();
            return true;
          }
          return sink.write(block.data(), len);
        });
      };
    };
    server.Get("/exacto", [limit](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(limit, '#'), "text/plain");
    });
    server.Get("/uno-mas", [limit](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(limit + 1, '#'), "text/plain");
    });
    server.Get("/uno-mas-trozos", chunked(limit + 1));
    server.Get("/sin-fin", chunked(SIZE_MAX));
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
  }
  ~BoundServer() {
    server.stop();
    thread.join();
  }
};

void fetchBound(benchmark::State& state, const char* path) {
  BoundServer s;
  rt::CurlHttp http;
  const std::string url = "http://127.0.0.1:" + std::to_string(s.port) + path;
  for (auto _ : state) {
    bool done = false;
    http.get(url, [&](const rt::HttpResult& r) {
      done = true;
      benchmark::DoNotOptimize(r.body.size());
    });
    while (!done) {
      http.poll();
      if (!done) http.wait(20);
    }
  }
}
BENCHMARK_CAPTURE(fetchBound, exact, "/exacto")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fetchBound, one_past, "/uno-mas")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fetchBound, one_past_chunked, "/uno-mas-trozos")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(fetchBound, endless, "/sin-fin")->Unit(benchmark::kMillisecond);

}  // namespace
