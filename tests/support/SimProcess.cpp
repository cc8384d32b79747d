#include "support/SimProcess.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "service/PercentEncode.h"

namespace fs = std::filesystem;

namespace zelvo::test {

namespace {

constexpr auto kStartWait = std::chrono::seconds(10);
constexpr auto kStopWait = std::chrono::seconds(5);
constexpr auto kStep = std::chrono::milliseconds(5);

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

SimProcess::~SimProcess() { stop(); }

std::optional<std::string> SimProcess::start(const std::string& user, const std::string& password) {
  if (running()) return "already running";
  std::string tmpl = (fs::temp_directory_path() / "zelvo-integration-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return "cannot make a state directory";
  dir_ = tmpl;

  // Everything the child needs is made before fork: after it, only exec.
  std::vector<std::string> args{ZELVO_SIM_BINARY,
                                "--state-dir",
                                dir_,
                                "--seed",
                                "demo",
                                "--https-port",
                                "0",
                                "--graph-port",
                                "0",
                                "--ap-port",
                                "0",
                                "--admin-port",
                                "0",
                                "--demo-user",
                                user,
                                "--demo-password",
                                password,
                                "--publish-delay-ms",
                                "0"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string logPath = (fs::path(dir_) / "sim.log").string();
  const pid_t parent = getpid();

  pid_ = fork();
  if (pid_ < 0) {
    removeDir();
    return "cannot fork";
  }
  if (pid_ == 0) {
    // The simulator goes with the test process, even when that one crashes.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(126);
    const int fd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd >= 0) {
      dup2(fd, STDOUT_FILENO);
      dup2(fd, STDERR_FILENO);
      close(fd);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }

  const auto deadline = std::chrono::steady_clock::now() + kStartWait;
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      std::string why = "zelvo-sim exited at start: " + readAll(logPath);
      removeDir();
      return why;
    }
    if (auto error = readEndpoints(); !error) return std::nullopt;
    std::this_thread::sleep_for(kStep);
  }
  stop();
  return "zelvo-sim did not write its endpoints in time";
}

std::optional<std::string> SimProcess::readEndpoints() {
  // Written whole by a rename, the pid last; a file of an earlier run names
  // another pid.
  std::ifstream in(fs::path(dir_) / "endpoints");
  if (!in) return "no endpoints file yet";
  // One "key value" a line; the value may hold spaces (a user name).
  std::map<std::string, std::string> read;
  for (std::string line; std::getline(in, line);) {
    const size_t space = line.find(' ');
    if (space != std::string::npos) read[line.substr(0, space)] = line.substr(space + 1);
  }
  if (read["pid"] != std::to_string(pid_)) return "endpoints of another process";
  for (const char* needed : {"service", "admin", "ca"})
    if (read[needed].empty()) return std::string("endpoints without ") + needed;
  endpoints_ = std::move(read);
  return std::nullopt;
}

std::vector<std::string> SimProcess::refusals() const {
  std::vector<std::string> lines;
  if (dir_.empty()) return lines;
  std::istringstream in(readAll(fs::path(dir_) / "refused.log"));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::optional<int> SimProcess::stop() {
  if (!running()) return std::nullopt;
  std::string refused;
  for (const std::string& line : refusals()) refused += line + "\n";
  if (!refused.empty()) ADD_FAILURE() << "zelvo-sim refused requests for their form:\n" << refused;
  kill(pid_, SIGTERM);
  int status = 0;
  bool exited = false;
  const auto deadline = std::chrono::steady_clock::now() + kStopWait;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      exited = true;
      break;
    }
    std::this_thread::sleep_for(kStep);
  }
  if (!exited) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
  }
  pid_ = -1;
  endpoints_.clear();
  removeDir();
  if (exited && WIFEXITED(status)) return WEXITSTATUS(status);
  return std::nullopt;
}

void SimProcess::removeDir() {
  if (dir_.empty()) return;
  std::error_code ec;
  fs::remove_all(dir_, ec);
  dir_.clear();
}

std::string SimProcess::endpoint(const std::string& key) const {
  const auto it = endpoints_.find(key);
  return it == endpoints_.end() ? std::string() : it->second;
}

namespace {

std::string withQuery(const std::string& path, const std::string& lead, const QueryValues& query) {
  std::string target = path + lead;
  for (size_t i = 0; i < query.size(); ++i) {
    if (i > 0) target += '&';
    target += query[i].first + "=" + percentEncode(query[i].second);
  }
  return target;
}

}  // namespace

std::optional<std::string> SimProcess::admin(const std::string& path, const QueryValues& query) const {
  return get(endpoint("admin"), withQuery(path, "?", query));
}

std::optional<std::string> SimProcess::serviceGet(const std::string& path, const QueryValues& query) const {
  const bool plainLead = path == "/zelvo/php/publiestado_up.php/" || path == "/zelvo/php/calcular_consumo.php/" ||
                         path == "/zelvo/php/cambiar_consumo_mensual.php/";
  return get(service(), withQuery(path, plainLead ? "?" : "?&", query));
}

std::optional<std::string> SimProcess::get(const std::string& base, const std::string& target) const {
  if (base.empty()) return std::nullopt;
  httplib::Client client(base);
  client.set_ca_cert_path(ca().c_str());
  client.enable_server_certificate_verification(true);
  client.set_connection_timeout(2, 0);
  client.set_read_timeout(5, 0);
  client.set_url_encode(false);
  httplib::Result res = client.Get(target.c_str());
  if (!res || res->status != 200) return std::nullopt;
  return res->body;
}

}  // namespace zelvo::test
