#include "runtime/curl/CurlHttp.h"

#include <curl/curl.h>

#include <utility>

namespace rt {

struct CurlHttp::Request {
  CURL* easy = nullptr;
  HttpCompletion done;
  std::string body;
  char error[CURL_ERROR_SIZE] = {};
};

namespace {
size_t collect(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

CURLM* asMulti(void* m) { return static_cast<CURLM*>(m); }
}  // namespace

CurlHttp::CurlHttp(CurlHttpOptions options) : options_(std::move(options)) {
  curl_global_init(CURL_GLOBAL_DEFAULT);  // counts its callers
  multi_ = curl_multi_init();
  // A CA file replaces the built-in bundle; the system folder stays trusted
  // through CAPATH, which libcurl reports as its default.
  if (CURL* probe = curl_easy_init()) {
    char* path = nullptr;
    if (curl_easy_getinfo(probe, CURLINFO_CAPATH, &path) == CURLE_OK && path) caPath_ = path;
    curl_easy_cleanup(probe);
  }
  if (caPath_.empty()) caPath_ = "/etc/ssl/certs";
}

CurlHttp::~CurlHttp() {
  cancelAll();
  curl_multi_cleanup(asMulti(multi_));
  curl_global_cleanup();
}

void CurlHttp::get(const std::string& url, HttpCompletion done) {
  auto r = std::make_unique<Request>();
  r->done = std::move(done);
  r->easy = curl_easy_init();
  if (!r->easy) {
    failed_.push_back(std::move(r));
    return;
  }
  CURL* e = r->easy;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_PRIVATE, r.get());
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &r->body);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, r->error);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, options_.totalTimeoutMs);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (options_.caFile) {
    curl_easy_setopt(e, CURLOPT_CAINFO, options_.caFile->c_str());
    curl_easy_setopt(e, CURLOPT_CAPATH, caPath_.c_str());
  }
  if (curl_multi_add_handle(asMulti(multi_), e) != CURLM_OK) {
    curl_easy_cleanup(e);
    r->easy = nullptr;
    failed_.push_back(std::move(r));
    return;
  }
  open_.emplace(e, std::move(r));
}

int CurlHttp::poll() {
  std::vector<std::pair<HttpCompletion, HttpResult>> finished;
  for (auto& r : failed_) {
    HttpResult res;
    res.transportError = true;
    res.error = "cannot start the request";
    finished.emplace_back(std::move(r->done), std::move(res));
  }
  failed_.clear();

  int running = 0;
  curl_multi_perform(asMulti(multi_), &running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(asMulti(multi_), &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    auto it = open_.find(msg->easy_handle);
    if (it == open_.end()) continue;
    Request& r = *it->second;
    HttpResult res;
    if (msg->data.result != CURLE_OK) {
      res.transportError = true;
      res.error = r.error[0] ? r.error : curl_easy_strerror(msg->data.result);
    } else {
      curl_easy_getinfo(r.easy, CURLINFO_RESPONSE_CODE, &res.status);
      char* type = nullptr;
      if (curl_easy_getinfo(r.easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) res.contentType = type;
      res.body = std::move(r.body);
    }
    long connects = 0;
    if (curl_easy_getinfo(r.easy, CURLINFO_NUM_CONNECTS, &connects) == CURLE_OK) connectionsOpened_ += connects;
    finished.emplace_back(std::move(r.done), std::move(res));
    drop(r);
    open_.erase(it);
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
  if (ms <= 0 || !failed_.empty()) return;
  curl_multi_poll(asMulti(multi_), nullptr, 0, ms, nullptr);
}

void CurlHttp::drop(Request& r) {
  if (!r.easy) return;
  curl_multi_remove_handle(asMulti(multi_), r.easy);
  curl_easy_cleanup(r.easy);
  r.easy = nullptr;
}

void CurlHttp::cancelAll() {
  for (auto& [easy, r] : open_) drop(*r);
  open_.clear();
  failed_.clear();
  ++cancelGeneration_;
}

}  // namespace rt
