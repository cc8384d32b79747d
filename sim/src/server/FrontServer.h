#pragma once
// One loopback server (the HTTPS service, the graph pages, the admin
// interface or a device's access point): it logs every request, applies the
// injected faults, and dispatches by exact path to its router. It listens on
// a thread of its own; its handlers run on a pool large enough that a
// hanging request does not hold the others up.
#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

#include "server/Faults.h"
#include "server/RequestLog.h"
#include "server/Router.h"

class FrontServer {
public:
  struct Setup {
    std::size_t workers = 8;
    X509* cert = nullptr;  // TLS when cert and key are given
    EVP_PKEY* key = nullptr;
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

  std::string name_;
  RequestLog& log_;
  Faults* faults_ = nullptr;
  Router router_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
};
