#pragma once
// HTTP and HTTPS GET over libcurl's multi interface, driven from the loop thread:
// transfers advance and complete only inside poll(), so completions run on that
// thread. The multi handle pools connections, so repeated requests to one server
// reuse one kept connection; a share handle keeps TLS sessions and DNS answers
// across requests, so a new connection to a known server resumes its TLS
// session, and the CA certificates are loaded once per client.
//
// libcurl sends a request again when a reused connection dies before any reply;
// here that second send is stopped before it goes out and the call fails, so a
// request reaches the server at most once. TLS is 1.2 or later and certificates
// are always verified; an extra CA file is trusted beside the system's. Every
// request is bounded by a connect and a total timeout and its reply by a size;
// redirects are refused. libcurl itself is opened at run time (CurlLibrary), its
// loading started when the client is made and waited for at the first request.
// The cause of every failed call goes to the backend log with the address cut to
// scheme, host, port and path: the query, where passwords travel, never does.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <curl/curl.h>

#include "runtime/Http.h"

namespace rt {

struct CurlLibrary;

struct CurlHttpOptions {
  std::optional<std::string> caFile;  // PEM, trusted besides the system CAs
  long connectTimeoutMs = kConnectBoundMs;
  long totalTimeoutMs = kReplyBoundMs;
  // A status reply of a hundred devices is some 30 KB, a graph page some 200 KB.
  size_t maxReplyBytes = size_t(1) << 20;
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

  // Connections opened so far (a reused connection is not counted again), and
  // of those over TLS, how many resumed an earlier session.
  long connectionsOpened() const { return connectionsOpened_; }
  long tlsSessionsResumed() const { return tlsResumed_; }

 private:
  struct Request;
  // Opens libcurl and the client's handles at the first request; false when
  // libcurl cannot be opened.
  bool ready();
  void drop(Request& r);
  HttpResult resultOf(Request& r, CURLcode code);
  static size_t collect(char* data, size_t size, size_t count, void* request);
  static int beforeSend(void* request, char*, char*, int, int localPort);
  static curl_socket_t openSocket(void* self, curlsocktype, curl_sockaddr* address);
  static int closeSocket(void* self, curl_socket_t fd);
  static CURLcode withCaStore(CURL*, void* sslCtx, void* self);

  CurlHttpOptions options_;
  const CurlLibrary* curl_ = nullptr;               // set at the first request
  std::string caPath_, caBundle_;                   // where the system's CAs are
  void* caStore_ = nullptr;                         // X509_STORE, shared by every TLS connection
  void* share_ = nullptr;                           // CURLSH
  void* multi_ = nullptr;                           // CURLM
  std::set<curl_socket_t> sockets_;                 // every socket libcurl has open, kept connections too
  std::map<void*, std::unique_ptr<Request>> open_;  // by easy handle
  std::vector<std::unique_ptr<Request>> failed_;    // could not start; reported at the next poll
  uint64_t cancelGeneration_ = 0;
  long connectionsOpened_ = 0;
  long tlsResumed_ = 0;
};

}  // namespace rt
