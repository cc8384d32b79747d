#pragma once
// HTTP and HTTPS GET over libcurl's multi interface, driven from the loop thread:
// transfers advance and complete only inside poll(), so completions run on that
// thread. The multi handle pools connections, so repeated requests to one server
// reuse one connection. Certificates are always verified; an extra CA file is
// trusted beside the system's. Every request is bounded by a connect and a total
// timeout, so a server that accepts and never answers cannot pile up requests.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Http.h"

namespace rt {

struct CurlHttpOptions {
  std::optional<std::string> caFile;  // PEM, trusted besides the system CAs
  long connectTimeoutMs = 10000;
  long totalTimeoutMs = 30000;
};

class CurlHttp : public Http {
 public:
  explicit CurlHttp(CurlHttpOptions options = {});
  ~CurlHttp() override;
  CurlHttp(const CurlHttp&) = delete;
  CurlHttp& operator=(const CurlHttp&) = delete;

  void get(const std::string& url, HttpCompletion done) override;
  int poll() override;
  int inFlight() const override { return int(open_.size() + failed_.size()); }
  void wait(int ms) override;
  void cancelAll() override;

  // Connections opened so far (a reused connection is not counted again).
  long connectionsOpened() const { return connectionsOpened_; }

 private:
  struct Request;
  void drop(Request& r);

  CurlHttpOptions options_;
  std::string caPath_;  // the system CA folder, kept when a CA file is added
  void* multi_ = nullptr;  // CURLM
  std::map<void*, std::unique_ptr<Request>> open_;  // by easy handle
  std::vector<std::unique_ptr<Request>> failed_;     // could not start; reported at the next poll
  uint64_t cancelGeneration_ = 0;
  long connectionsOpened_ = 0;
};

}  // namespace rt
