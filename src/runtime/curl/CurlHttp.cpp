#include "runtime/curl/CurlHttp.h"

#include <utility>

#include <curl/curl.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "runtime/backend/BackendLog.h"
#include "runtime/curl/CurlLibrary.h"

namespace rt {

struct CurlHttp::Request {
  CurlHttp* owner = nullptr;
  CURL* easy = nullptr;
  HttpCompletion done;
  std::string address;  // scheme, host, port and path: what the log may show
  std::string body;
  size_t maxBytes = 0;
  bool sent = false;
  bool resendStopped = false;
  bool staleConnection = false;  // stopped before sending: a kept connection the server had closed
  bool reissued = false;
  bool tooLarge = false;
  bool tlsResumed = false;
  char error[CURL_ERROR_SIZE] = {};
};

namespace {

CURLM* asMulti(void* m) { return static_cast<CURLM*>(m); }
CURLSH* asShare(void* s) { return static_cast<CURLSH*>(s); }

// The address without user, password, query or fragment.
std::string loggableAddress(const CurlLibrary& c, const std::string& url) {
  std::string out = "(address not readable)";
  CURLU* u = c.url();
  if (!u) return out;
  if (c.urlSet(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char *scheme = nullptr, *host = nullptr, *port = nullptr, *path = nullptr;
    c.urlGet(u, CURLUPART_SCHEME, &scheme, 0);
    c.urlGet(u, CURLUPART_HOST, &host, 0);
    c.urlGet(u, CURLUPART_PORT, &port, 0);
    c.urlGet(u, CURLUPART_PATH, &path, 0);
    if (scheme && host) {
      out = std::string(scheme) + "://" + host;
      if (port) out += std::string(":") + port;
      if (path) out += path;
    }
    c.free(scheme);
    c.free(host);
    c.free(port);
    c.free(path);
  }
  c.urlCleanup(u);
  return out;
}

// The TLS session of the connection a request is on, when it has one.
SSL* tlsOf(const CurlLibrary& c, CURL* easy) {
  curl_tlssessioninfo* tls = nullptr;
  if (c.easyGetinfo(easy, CURLINFO_TLS_SSL_PTR, &tls) != CURLE_OK || !tls || tls->backend != CURLSSLBACKEND_OPENSSL)
    return nullptr;
  return static_cast<SSL*>(tls->internals);
}

int localPort(curl_socket_t fd) {
  sockaddr_storage a{};
  socklen_t len = sizeof a;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) return -1;
  if (a.ss_family == AF_INET) return ntohs(reinterpret_cast<sockaddr_in*>(&a)->sin_port);
  if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&a)->sin6_port);
  return -1;
}

// Whether the server sent something on an idle kept connection: its TLS
// close_notify, its FIN or a reset, all meaning it has closed the connection.
// (libcurl takes a TLS connection with a pending close_notify for a live one.)
bool serverSpokeWhileIdle(curl_socket_t fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

}  // namespace

curl_socket_t CurlHttp::openSocket(void* self, curlsocktype, curl_sockaddr* a) {
  curl_socket_t fd = ::socket(a->family, a->socktype | SOCK_CLOEXEC, a->protocol);
  if (fd != CURL_SOCKET_BAD) static_cast<CurlHttp*>(self)->sockets_.insert(fd);
  return fd;
}

int CurlHttp::closeSocket(void* self, curl_socket_t fd) {
  static_cast<CurlHttp*>(self)->sockets_.erase(fd);
  return ::close(fd);
}

// Stops the body at the bound instead of collecting it: returning less than
// given ends the transfer.
size_t CurlHttp::collect(char* data, size_t size, size_t count, void* user) {
  auto& r = *static_cast<Request*>(user);
  size_t n = size * count;
  if (n > r.maxBytes - r.body.size()) {
    r.tooLarge = true;
    return 0;
  }
  r.body.append(data, n);
  return n;
}

// Runs once the connection is ready, before a byte of the request is written;
// a second run is libcurl about to send the request again, which is refused.
// A kept connection that the server has already closed is left before sending,
// so that the call can go out once on a new connection.
int CurlHttp::beforeSend(void* user, char*, char*, int, int localPortOfConnection) {
  auto& r = *static_cast<Request*>(user);
  if (r.sent) {
    r.resendStopped = true;
    return CURL_PREREQFUNC_ABORT;
  }
  long connects = 0;
  if (r.owner->curl_->easyGetinfo(r.easy, CURLINFO_NUM_CONNECTS, &connects) == CURLE_OK && connects == 0) {
    for (curl_socket_t fd : r.owner->sockets_)
      if (localPort(fd) == localPortOfConnection && serverSpokeWhileIdle(fd)) {
        r.staleConnection = true;
        return CURL_PREREQFUNC_ABORT;
      }
  }
  if (SSL* ssl = tlsOf(*r.owner->curl_, r.easy)) r.tlsResumed = SSL_session_reused(ssl) == 1;
  r.sent = true;
  return CURL_PREREQFUNC_OK;
}

CurlHttp::CurlHttp(CurlHttpOptions options) : options_(std::move(options)) { CurlLibrary::preload(); }

bool CurlHttp::ready() {
  if (curl_) return curl_->ready;
  curl_ = &CurlLibrary::get();
  if (!curl_->ready) {
    backendLog("http: no libcurl (" + curl_->error + ")");
    return false;
  }
  const CurlLibrary& c = *curl_;
  c.globalInit(CURL_GLOBAL_DEFAULT);  // counts its callers
  share_ = c.shareInit();
  c.shareSetopt(asShare(share_), CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  c.shareSetopt(asShare(share_), CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  multi_ = c.multiInit();
  // The system's CAs: the folder libcurl would use, else its bundle file.
  if (CURL* probe = c.easyInit()) {
    char* path = nullptr;
    if (c.easyGetinfo(probe, CURLINFO_CAPATH, &path) == CURLE_OK && path) caPath_ = path;
    path = nullptr;
    if (c.easyGetinfo(probe, CURLINFO_CAINFO, &path) == CURLE_OK && path) caBundle_ = path;
    c.easyCleanup(probe);
  }
  if (caPath_.empty() && caBundle_.empty()) caPath_ = "/etc/ssl/certs";
  return true;
}

// Every new TLS connection gets the client's security level and verifies
// against one store, built at the first: the CA file is read once, and the
// system folder is looked up by hash, each certificate loaded when first needed
// and kept.
CURLcode CurlHttp::withCaStore(CURL*, void* sslCtx, void* self) {
  auto& http = *static_cast<CurlHttp*>(self);
  // Security level 2 at least (RSA and DH keys of 2048 bits, no SHA-1
  // signatures), whatever the machine's OpenSSL policy sets; a stricter one stays.
  if (SSL_CTX_get_security_level(static_cast<SSL_CTX*>(sslCtx)) < 2)
    SSL_CTX_set_security_level(static_cast<SSL_CTX*>(sslCtx), 2);
  if (!http.caStore_) {
    X509_STORE* store = X509_STORE_new();
    if (!store) return CURLE_OUT_OF_MEMORY;
    // As libcurl sets its own store: a CA file may hold an intermediate.
    X509_STORE_set_flags(store, X509_V_FLAG_PARTIAL_CHAIN | X509_V_FLAG_TRUSTED_FIRST);
    bool ok = true;
    if (http.options_.caFile) ok = X509_STORE_load_file(store, http.options_.caFile->c_str()) == 1;
    if (ok && !http.caPath_.empty())
      X509_STORE_load_path(store, http.caPath_.c_str());
    else if (ok && !http.caBundle_.empty())
      X509_STORE_load_file(store, http.caBundle_.c_str());
    if (!ok) {
      X509_STORE_free(store);
      return CURLE_SSL_CACERT_BADFILE;
    }
    http.caStore_ = store;
  }
  SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(sslCtx), static_cast<X509_STORE*>(http.caStore_));
  return CURLE_OK;
}

CurlHttp::~CurlHttp() {
  cancelAll();
  if (curl_ && curl_->ready) {
    // The multi handle closes its kept connections, which may still touch the
    // shared sessions.
    curl_->multiCleanup(asMulti(multi_));
    curl_->shareCleanup(asShare(share_));
    curl_->globalCleanup();
  }
  X509_STORE_free(static_cast<X509_STORE*>(caStore_));
}

void CurlHttp::get(const std::string& url, HttpCompletion done) {
  auto r = std::make_unique<Request>();
  r->done = std::move(done);
  r->maxBytes = options_.maxReplyBytes;
  r->owner = this;
  if (!ready()) {
    r->address = "(no libcurl)";
    failed_.push_back(std::move(r));
    return;
  }
  r->address = loggableAddress(*curl_, url);
  r->easy = curl_->easyInit();
  if (!r->easy) {
    failed_.push_back(std::move(r));
    return;
  }
  CURL* e = r->easy;
  curl_->easySetopt(e, CURLOPT_URL, url.c_str());
  curl_->easySetopt(e, CURLOPT_PRIVATE, r.get());
  curl_->easySetopt(e, CURLOPT_SHARE, asShare(share_));
  curl_->easySetopt(e, CURLOPT_WRITEFUNCTION, &CurlHttp::collect);
  curl_->easySetopt(e, CURLOPT_WRITEDATA, r.get());
  curl_->easySetopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options_.maxReplyBytes));
  curl_->easySetopt(e, CURLOPT_OPENSOCKETFUNCTION, &CurlHttp::openSocket);
  curl_->easySetopt(e, CURLOPT_OPENSOCKETDATA, this);
  curl_->easySetopt(e, CURLOPT_CLOSESOCKETFUNCTION, &CurlHttp::closeSocket);
  curl_->easySetopt(e, CURLOPT_CLOSESOCKETDATA, this);
  curl_->easySetopt(e, CURLOPT_PREREQFUNCTION, &CurlHttp::beforeSend);
  curl_->easySetopt(e, CURLOPT_PREREQDATA, r.get());
  curl_->easySetopt(e, CURLOPT_ERRORBUFFER, r->error);
  curl_->easySetopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_->easySetopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_->easySetopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_->easySetopt(e, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
  curl_->easySetopt(e, CURLOPT_TIMEOUT_MS, options_.totalTimeoutMs);
  // TLS 1.2 at least, whatever the machine's OpenSSL policy would allow.
  curl_->easySetopt(e, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
  curl_->easySetopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_->easySetopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  // The CA certificates come from one store of this client (withCaStore);
  // libcurl loads none itself.
  curl_->easySetopt(e, CURLOPT_CAINFO, nullptr);
  curl_->easySetopt(e, CURLOPT_CAPATH, nullptr);
  curl_->easySetopt(e, CURLOPT_CA_CACHE_TIMEOUT, 0L);
  curl_->easySetopt(e, CURLOPT_SSL_CTX_FUNCTION, &CurlHttp::withCaStore);
  curl_->easySetopt(e, CURLOPT_SSL_CTX_DATA, this);
  if (curl_->multiAdd(asMulti(multi_), e) != CURLM_OK) {
    curl_->easyCleanup(e);
    r->easy = nullptr;
    failed_.push_back(std::move(r));
    return;
  }
  open_.emplace(e, std::move(r));
}

HttpResult CurlHttp::resultOf(Request& r, CURLcode code) {
  HttpResult res;
  curl_->easyGetinfo(r.easy, CURLINFO_RESPONSE_CODE, &res.status);
  if (r.resendStopped) {
    res.error = "the connection closed before the reply; the request is not sent again";
  } else if (r.staleConnection) {
    res.error = "the server closed the connection before the request";
  } else if (r.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    res.error = "reply too large (over " + std::to_string(options_.maxReplyBytes) + " bytes)";
  } else if (code != CURLE_OK) {
    res.error = r.error[0] ? r.error : curl_->easyStrerror(code);
  } else if (res.status >= 300 && res.status < 400) {
    res.error = "redirect refused (HTTP " + std::to_string(res.status) + ")";
  } else {
    char* type = nullptr;
    if (curl_->easyGetinfo(r.easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) res.contentType = type;
    res.body = std::move(r.body);
    if (res.status >= 400) backendLog("http: GET " + r.address + ": HTTP " + std::to_string(res.status));
  }
  if (!res.error.empty()) {
    res.transportError = true;
    if (res.status < 300 || res.status >= 400) res.status = 0;
    backendLog("http: GET " + r.address + " failed: " + res.error);
  }
  return res;
}

int CurlHttp::poll() {
  std::vector<std::pair<HttpCompletion, HttpResult>> finished;
  for (auto& r : failed_) {
    HttpResult res;
    res.transportError = true;
    res.error = "cannot start the request";
    backendLog("http: GET " + r->address + ": " + res.error);
    finished.emplace_back(std::move(r->done), std::move(res));
  }
  failed_.clear();

  // A request moved to a new connection starts at once, in this same poll.
  for (bool moved = curl_ && curl_->ready; moved;) {
    moved = false;
    int running = 0;
    curl_->multiPerform(asMulti(multi_), &running);
    int left = 0;
    while (CURLMsg* msg = curl_->multiInfoRead(asMulti(multi_), &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it = open_.find(msg->easy_handle);
      if (it == open_.end()) continue;
      Request& r = *it->second;
      if (r.staleConnection && !r.reissued) {
        // Nothing of the request was written: it goes out, once, on a new connection.
        curl_->multiRemove(asMulti(multi_), r.easy);
        r.staleConnection = false;
        r.reissued = true;
        r.error[0] = '\0';
        curl_->easySetopt(r.easy, CURLOPT_FRESH_CONNECT, 1L);
        if (curl_->multiAdd(asMulti(multi_), r.easy) == CURLM_OK) {
          moved = true;
          continue;
        }
        r.staleConnection = true;
      }
      HttpResult res = resultOf(r, msg->data.result);
      long connects = 0;
      if (curl_->easyGetinfo(r.easy, CURLINFO_NUM_CONNECTS, &connects) == CURLE_OK && connects > 0) {
        connectionsOpened_ += connects;
        if (r.tlsResumed) ++tlsResumed_;
      }
      finished.emplace_back(std::move(r.done), std::move(res));
      drop(r);
      open_.erase(it);
    }
  }

  // A completion may start requests or cancel everything, the rest of this
  // batch included.
  const uint64_t generation = cancelGeneration_;
  for (auto& [done, res] : finished) {
    if (cancelGeneration_ != generation) break;
    if (done) done(res);
  }
  return inFlight();
}

void CurlHttp::wait(int ms) {
  if (ms <= 0 || !failed_.empty() || !curl_ || !curl_->ready) return;
  curl_->multiPoll(asMulti(multi_), nullptr, 0, ms, nullptr);
}

void CurlHttp::drop(Request& r) {
  if (!r.easy) return;
  curl_->multiRemove(asMulti(multi_), r.easy);
  curl_->easyCleanup(r.easy);
  r.easy = nullptr;
}

void CurlHttp::cancelAll() {
  for (auto& [easy, r] : open_) drop(*r);
  open_.clear();
  failed_.clear();
  ++cancelGeneration_;
}

}  // namespace rt
