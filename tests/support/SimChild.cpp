/*
 * Runs a simulator binary as a child process of the tests. start() forks, runs it and polls until
 * the child's endpoints file names the child's own pid; endpoint() then answers from the values
 * read there, and stop() ends the child and empties them. pid_ ties these together and goes back
 * to -1 once the child has been reaped.
 */
#include "support/SimChild.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace zelvo::test {

namespace {

constexpr auto kStartWait = std::chrono::seconds(20);
constexpr auto kStopWait = std::chrono::seconds(5);
constexpr auto kStep = std::chrono::milliseconds(5);

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

std::string SimChild::makeTempDir(const std::string& prefix) {
  // mkdtemp replaces the six X's in place, so tmpl then holds the path of the new directory; on
  // failure the result is empty.
  std::string tmpl = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
  return mkdtemp(tmpl.data()) ? tmpl : std::string();
}

std::optional<std::string> SimChild::start(const std::string& binary, const std::string& dir,
                                           const std::vector<std::string>& args) {
  // The optional holds an error text; an empty one means that the child is up.
  if (running()) return "already running";
  std::error_code ec;
  fs::remove(fs::path(dir) / "endpoints", ec);  // one of an earlier run
  endpoints_.clear();

  // Everything the child needs is made before fork: after it, only exec.
  std::vector<std::string> all{binary, "--state-dir", dir};
  all.insert(all.end(), args.begin(), args.end());
  // These pointers lead into the strings of `all`, which must not change or go away before execv.
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string logPath = (fs::path(dir) / "sim.log").string();
  const pid_t parent = getpid();

  pid_ = fork();
  if (pid_ < 0) return "cannot fork";
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent died before prctl took effect, no signal would come; a changed parent pid
    // reveals that.
    if (getppid() != parent) _exit(126);
    const int fd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd >= 0) {
      dup2(fd, STDOUT_FILENO);
      dup2(fd, STDERR_FILENO);
      close(fd);
    }
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and buffered output inherited
    // from the test process.
    _exit(127);
  }

  const auto deadline = std::chrono::steady_clock::now() + kStartWait;
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return "zelvo-sim exited at start: " + readAll(logPath);
    }
    if (readEndpoints(dir)) return std::nullopt;
    std::this_thread::sleep_for(kStep);
  }
  stop();
  return "zelvo-sim did not write its endpoints in time";
}

bool SimChild::readEndpoints(const std::string& dir) {
  // Written whole by a rename, the pid last.
  std::ifstream in(fs::path(dir) / "endpoints");
  if (!in) return false;
  // One "key value" a line; the value may hold spaces (a user name).
  std::map<std::string, std::string> read;
  for (std::string line; std::getline(in, line);) {
    const size_t space = line.find(' ');
    if (space != std::string::npos) read[line.substr(0, space)] = line.substr(space + 1);
  }
  // A missing key reads as empty, so an incomplete file or one with another pid is refused and
  // endpoints_ stays as it was.
  if (read["pid"] != std::to_string(pid_) || read["service"].empty()) return false;
  endpoints_ = std::move(read);
  return true;
}

std::optional<int> SimChild::stop() {
  if (!running()) return std::nullopt;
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
    // SIGKILL cannot be ignored, so the blocking wait after it ends and leaves no zombie.
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
  }
  pid_ = -1;
  endpoints_.clear();
  // Only a child that exited by itself in time gives a code; one ended by a signal gives none.
  if (exited && WIFEXITED(status)) return WEXITSTATUS(status);
  return std::nullopt;
}

std::string SimChild::endpoint(const std::string& key) const {
  const auto it = endpoints_.find(key);
  return it == endpoints_.end() ? std::string() : it->second;
}

}  // namespace zelvo::test
