#include "server/FrontServer.h"

#include <algorithm>
#include <chrono>

#include "server/ConnectionDrop.h"
#include "text/Query.h"

namespace {
constexpr std::size_t kKeepAliveRequests = 100000;
}  // namespace

FrontServer::FrontServer(std::string name, RequestLog& log, Faults* faults, Setup setup)
    : name_(std::move(name)), log_(log), faults_(faults) {
  if (setup.cert && setup.key) server_ = std::make_unique<httplib::SSLServer>(setup.cert, setup.key);
  else server_ = std::make_unique<httplib::Server>();
  // Every open keep-alive connection holds a worker while it idles, and so
  // does a hanging fault: the pool is sized for many of both.
  const std::size_t workers = std::max<std::size_t>(setup.workers, 2);
  server_->new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
  server_->set_tcp_nodelay(true);
  server_->set_keep_alive_max_count(kKeepAliveRequests);
  server_->set_keep_alive_timeout(5);
  server_->set_read_timeout(10);
  server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); });
  server_->set_exception_handler([this](const httplib::Request& req, httplib::Response& res, std::exception_ptr) {
    log_.write(name_, req.target, "error");
    res.status = 500;
    res.set_content("&", "text/plain; charset=utf-8");
  });
}

FrontServer::~FrontServer() { stop(); }

bool FrontServer::start(int port) {
  if (!valid()) return false;
  if (port == 0) {
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
  } else {
    if (!server_->bind_to_port("127.0.0.1", port)) return false;
    port_ = port;
  }
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!server_->is_running()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void FrontServer::stop() {
  if (thread_.joinable()) {
    server_->stop();
    thread_.join();
  }
}

void FrontServer::handle(const httplib::Request& req, httplib::Response& res) {
  const Query q = Query::parse(req.target);
  const auto fault = faults_ ? faults_->take(q.path()) : std::nullopt;
  log_.write(name_, req.target, fault ? "fault" : "");
  if (fault) {
    switch (fault->kind) {
      case Fault::Kind::Delay:
        faults_->wait(fault->ms);
        break;
      case Fault::Kind::Amp:
        res.set_content("&", "text/plain; charset=utf-8");
        return;
      case Fault::Kind::Garbage:
        res.set_content("<br /><b>Warning</b>: mysqli_connect(): ~~~", "text/html");
        return;
      case Fault::Kind::Hang:
        faults_->wait(fault->ms);
        ConnectionDrop::drop(req);
        return;
      case Fault::Kind::Drop:
        ConnectionDrop::drop(req);
        return;
    }
  }
  const Router::Endpoint* endpoint = router_.find(q.path());
  if (!endpoint) {
    res.status = 404;
    res.set_content("&", "text/plain; charset=utf-8");
    return;
  }
  Reply reply = (*endpoint)(q);
  res.status = reply.status;
  res.set_content(std::move(reply.body), reply.contentType);
}
