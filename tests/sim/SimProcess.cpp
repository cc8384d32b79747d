#include "SimProcess.h"

#include <curl/curl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

size_t collect(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

}  // namespace

SimProcess::SimProcess() {
  std::string tmpl = (fs::temp_directory_path() / "zelvo-sim-test-XXXXXX").string();
  dir_ = mkdtemp(tmpl.data()) ? tmpl : std::string{};
}

SimProcess::SimProcess(std::string stateDir) : dir_(std::move(stateDir)), removeDir_(false) {}

SimProcess::~SimProcess() {
  stop();
  if (removeDir_ && !dir_.empty()) {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
}

bool SimProcess::start(const std::vector<std::string>& args) {
  const fs::path endpointsPath = fs::path(dir_) / "endpoints";
  std::error_code ec;
  fs::remove(endpointsPath, ec);
  std::vector<std::string> argv{ZELVO_SIM_BINARY, "--state-dir", dir_};
  argv.insert(argv.end(), args.begin(), args.end());
  pid_ = fork();
  if (pid_ == 0) {
    const std::string out = (fs::path(dir_) / "stdout.txt").string();
    if (FILE* f = std::freopen(out.c_str(), "a", stdout)) (void)f;
    std::vector<char*> raw;
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    execv(raw[0], raw.data());
    _exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return false;
    }
    if (fs::exists(endpointsPath)) {
      std::ifstream in(endpointsPath);
      // One "key value" pair a line; a value (a user name) may hold blanks.
      std::string line;
      endpoints_.clear();
      while (std::getline(in, line)) {
        const size_t space = line.find(' ');
        if (space != std::string::npos) endpoints_[line.substr(0, space)] = line.substr(space + 1);
      }
      return endpoints_.count("service") && endpoints_.count("pid");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

int SimProcess::stop() {
  if (pid_ <= 0) return -1;
  kill(pid_, SIGTERM);
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      pid_ = -1;
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string SimProcess::endpoint(const std::string& key) const {
  const auto it = endpoints_.find(key);
  return it == endpoints_.end() ? std::string{} : it->second;
}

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
  if (type) r.contentType = type;
  curl_easy_getinfo(curl, CURLINFO_TOTAL_TIME, &r.seconds);
  curl_easy_cleanup(curl);
  return r;
}

std::vector<std::string> splitFields(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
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
