#include "server/FrontServer.h"

#include <algorithm>
#include <chrono>

#include "server/ElasticPool.h"
#include "server/Sockets.h"
#include "text/Query.h"

namespace {
constexpr std::size_t kKeepAliveRequests = 100000;
constexpr int kBacklog = 1024;
}  // namespace

FrontServer::FrontServer(std::string name, RequestLog& log, Faults* faults, Setup setup)
    : name_(std::move(name)), log_(log), faults_(faults), strict_(setup.strict) {
  if (setup.cert && setup.key)
    server_ = std::make_unique<httplib::SSLServer>(setup.cert, setup.key);
  else
    server_ = std::make_unique<httplib::Server>();
  const std::size_t cap = std::max<std::size_t>(setup.maxConnections, 2);
  // The library takes ownership of the returned queue and deletes it, hence the plain new.
  server_->new_task_queue = [cap] { return new ElasticPool(cap); };
  server_->set_tcp_nodelay(true);
  server_->set_keep_alive_max_count(kKeepAliveRequests);
  // The read time-out also bounds the TLS handshake of a connection that
  // sends nothing.
  const int idle = std::max(setup.idleSeconds, 1);
  server_->set_keep_alive_timeout(idle);
  server_->set_read_timeout(idle);
  server_->set_write_timeout(idle);
  // Matches every path, so unknown ones also reach route() and are logged as refused instead of
  // getting the library's own 404.
  server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); });
  // An exception thrown while a request is handled ends here as a logged 500.
  server_->set_exception_handler([this](const httplib::Request& req, httplib::Response& res, std::exception_ptr) {
    log_.write(name_, req.target, "error");
    res.status = 500;
    res.set_content("Server error\n", "text/plain; charset=utf-8");
  });
}

FrontServer::~FrontServer() { stop(); }

bool FrontServer::start(int port) {
  if (!valid()) return false;
  if (port == 0) {
    // The library picks a free port and returns it, so port_ holds the real number and not 0.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
  } else {
    if (!server_->bind_to_port("127.0.0.1", port)) return false;
    port_ = port;
  }
  Sockets::widenBacklog(port_, kBacklog);
  // Binding is already done, so a port in use has been reported through the return value before
  // any thread exists.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // httplib's stop() acts only on a running server; returning earlier could let a quick stop()
  // miss it and then wait on the join for good.
  while (!server_->is_running()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void FrontServer::stop() {
  // Makes a repeated stop() harmless, as when the destructor follows an explicit call.
  if (thread_.joinable()) {
    server_->stop();
    thread_.join();
  }
}

// Returns null with refusal filled in, or the route, with note set when lenient mode let a wrong
// form through.
const Router::Route* FrontServer::route(const std::string& target, Reply& refusal, std::string& note) {
  const auto mark = target.find('?');
  // Strict: the path exactly as the endpoint writes it, not decoded.
  const Router::Route* found =
      strict_ ? router_.find(target.substr(0, mark), true) : router_.find(Query::parse(target).path(), false);
  if (!found) {
    // A path that differs from an endpoint's only by its trailing "/" is
    // that endpoint's, misspelt.
    refusal = strict_ && router_.find(target.substr(0, mark), false)
                  ? Reply::malformed("the path differs from its endpoint's by a trailing \"/\"")
                  : Reply::notFound();
    return nullptr;
  }
  // A route without forms takes any query.
  if (!found->forms.empty()) {
    // The view keeps the leading "?" and is empty when the target has none, so a bare "?" and no
    // query at all remain distinct.
    const std::string_view query =
        mark == std::string::npos ? std::string_view{} : std::string_view(target).substr(mark);
    if (auto why = checkAgainst(found->forms, query)) {
      if (strict_) {
        refusal = Reply::malformed(*why);
        return nullptr;
      }
      note = "lenient, taken although " + *why;
    }
  }
  return found;
}

void FrontServer::handle(const httplib::Request& req, httplib::Response& res) {
  auto send = [&res](Reply reply) {
    res.status = reply.status;
    res.set_content(std::move(reply.body), reply.contentType);
  };
  // A request that breaks its form is refused before any fault acts on it.
  Reply refusal;
  std::string note;
  const Router::Route* found = route(req.target, refusal, note);
  if (!found) {
    log_.refused(name_, req.target, refusal.refusal);
    send(std::move(refusal));
    return;
  }
  const Query q = Query::parse(req.target);
  // Taking a fault uses up one of its counted requests, so requests refused above do not spend
  // any.
  const auto fault = faults_ ? faults_->take(q.path()) : std::nullopt;
  if (fault) note += note.empty() ? "fault" : ", fault";
  // Logged before the fault acts, so a dropped or hanging request still appears in the log.
  log_.write(name_, req.target, note);
  if (fault) {
    switch (fault->kind) {
      case Fault::Kind::Delay:
        // The result is ignored: a delay cut short by a clear or a stop goes straight on to the
        // normal reply.
        faults_->wait(fault->ms);
        break;
      case Fault::Kind::Amp:
        send(Reply::text("&"));
        return;
      case Fault::Kind::Percent:
        send(Reply::text("%"));
        return;
      case Fault::Kind::Garbage:
        res.set_content("<br /><b>Warning</b>: mysqli_connect(): ~~~", "text/html");
        return;
      case Fault::Kind::NoExtra: {
        // The endpoint runs in full, with whatever effects it has, and only the reply is cut:
        // "a,b," goes out as "a,b".
        Reply reply = found->endpoint(q);
        if (!reply.body.empty()) reply.body.pop_back();
        send(std::move(reply));
        return;
      }
      case Fault::Kind::Hang:
        // An ms of 0 hangs until a clear or the stop; however the wait ends, the connection is
        // dropped without a reply.
        faults_->wait(fault->ms);
        Sockets::drop(req);
        return;
      case Fault::Kind::Drop:
        Sockets::drop(req);
        return;
    }
  }
  Reply reply = found->endpoint(q);
  // An endpoint can refuse a request whose form was accepted; its reply is still sent as it
  // stands.
  if (!reply.refusal.empty()) log_.refused(name_, req.target, reply.refusal, true);
  send(std::move(reply));
}
