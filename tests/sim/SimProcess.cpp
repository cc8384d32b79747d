/*
 * Runs a simulator child process on a state directory and fetches its pages for the tests through
 * libcurl. A successful start() has to come first, because endpoint() then supplies the addresses
 * and the CA path that get() needs. The destructor stops the child before it deletes the directory
 * the child works in.
 */
#include "SimProcess.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <curl/curl.h>

namespace fs = std::filesystem;

namespace {

// libcurl may deliver a body in several pieces, so each one is appended; returning any other count
// than was received aborts the transfer.
size_t collect(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

}  // namespace

SimProcess::SimProcess() : dir_(zelvo::test::SimChild::makeTempDir("zelvo-sim-test")) {}

SimProcess::SimProcess(std::string stateDir) : dir_(std::move(stateDir)), removeDir_(false) {}

SimProcess::~SimProcess() {
  stop();
  if (removeDir_ && !dir_.empty()) {
    // With an error_code a failed removal cannot throw out of the destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
}

bool SimProcess::start(const std::vector<std::string>& args) { return !child_.start(ZELVO_SIM_BINARY, dir_, args); }

int SimProcess::stop() { return child_.stop().value_or(-1); }

std::string SimProcess::endpoint(const std::string& key) const { return child_.endpoint(key); }

HttpResult SimProcess::get(const std::string& url, long timeoutMs) const {
  HttpResult r;
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  const std::string ca = endpoint("ca");
  curl_easy_setopt(curl, CURLOPT_CAINFO, ca.c_str());
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs > 0 ? timeoutMs : 10000L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &r.body);
  r.curlCode = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
  char* type = nullptr;
  curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type);
  // The string belongs to the curl handle, so it is copied before the cleanup.
  if (type) r.contentType = type;
  curl_easy_getinfo(curl, CURLINFO_TOTAL_TIME, &r.seconds);
  curl_easy_cleanup(curl);
  return r;
}

std::vector<std::string> splitFields(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // Empty fields are kept: "a,,b" gives "a" and "", and drops "b".
  for (std::size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
    out.push_back(text.substr(start, comma - start));
  return out;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
