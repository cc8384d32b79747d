#pragma once
// One loopback server (the HTTPS service, the graph pages, the admin
// interface or a device's access point): it logs every request, refuses a
// request that breaks its endpoint's form when strict, applies the injected
// faults, and dispatches by path to its router. It listens on a thread of its
// own; each connection runs on a thread of a pool that grows as connections
// come (up to `maxConnections` at once), and a connection idle for
// `idleSeconds` (no request begun, or none after the last reply) is closed.
#include <memory>
#include <string>
#include <thread>

#include <httplib.h>

#include "server/Faults.h"
#include "server/RequestLog.h"
#include "server/Router.h"

class FrontServer {
 public:
  struct Setup {
    std::size_t maxConnections = 16;
    X509* cert = nullptr;  // TLS when cert and key are given
    EVP_PKEY* key = nullptr;
    bool strict = true;
    int idleSeconds = 5;
  };

  FrontServer(std::string name, RequestLog& log, Faults* faults, Setup setup);
  ~FrontServer();
  FrontServer(const FrontServer&) = delete;
  FrontServer& operator=(const FrontServer&) = delete;

  Router& router() { return router_; }
  // Binds 127.0.0.1 (port 0 for a free one) and starts listening; false on
  // failure. Returns once the server accepts connections.
  bool start(int port);
  void stop();
  int port() const { return port_; }
  bool valid() const { return server_ && server_->is_valid(); }

 private:
  void handle(const httplib::Request& req, httplib::Response& res);
  // The route of the target, or null with the refusal of a request that
  // has no route or breaks its form; `note` tells what a lenient server
  // took although it broke the form.
  const Router::Route* route(const std::string& target, Reply& refusal, std::string& note);

  std::string name_;
  RequestLog& log_;
  Faults* faults_ = nullptr;
  bool strict_ = true;
  Router router_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
};
