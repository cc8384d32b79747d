#include "runtime/desktop/HelperWebEngine.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "runtime/backend/BackendLog.h"
#include "runtime/backend/FreedMemory.h"

extern char** environ;

namespace rt {

namespace {
constexpr int kMaxSide = 4096;
const char* kStartFailed = "No se pudo iniciar el navegador";

bool readAll(int fd, void* data, size_t n) {
  auto* p = static_cast<char*>(data);
  while (n > 0) {
    ssize_t k = ::read(fd, p, n);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    p += k, n -= size_t(k);
  }
  return true;
}

bool readLine(int fd, std::string& line) {
  line.clear();
  char c;
  while (readAll(fd, &c, 1)) {
    if (c == '\n') return true;
    if (line.size() > 4096) return false;  // no message line is that long
    line += c;
  }
  return false;
}
}  // namespace

// What the reader thread shares with the engine: the inbox while the engine lives.
struct HelperWebEngine::Shared {
  std::mutex mutex;
  Inbox* inbox = nullptr;
  void post(std::function<void()> work) {
    std::lock_guard lock(mutex);
    if (inbox) inbox->post(std::move(work));
  }
};

HelperWebEngine::HelperWebEngine(std::string helperPath, Inbox& inbox, int keepWarmMs)
    : helperPath_(std::move(helperPath)), keepWarmMs_(std::max(0, keepWarmMs)), shared_(std::make_shared<Shared>()) {
  shared_->inbox = &inbox;
}

HelperWebEngine::~HelperWebEngine() {
  close();
  stop();
  std::lock_guard lock(shared_->mutex);
  shared_->inbox = nullptr;
}

std::string HelperWebEngine::defaultHelperPath() {
  if (const char* env = std::getenv("ZELVO_WEB_HELPER"); env && *env) return env;
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "zelvo-web";
  // Beside the program in a build tree; under PREFIX/libexec/zelvo/ when installed.
  const auto beside = self.parent_path() / "zelvo-web";
  const auto installed = self.parent_path().parent_path() / "libexec" / "zelvo" / "zelvo-web";
  if (!std::filesystem::exists(beside, ec) && std::filesystem::exists(installed, ec)) return installed.string();
  return beside.string();
}

bool HelperWebEngine::start() {
  int sv[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, sv[1], 0);
  posix_spawn_file_actions_adddup2(&actions, sv[1], 1);
  // The engine's own chatter is not the app's log (and might name an address).
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::string keep = std::to_string(keepWarmMs_);
  char* argv[] = {const_cast<char*>(helperPath_.c_str()), keep.data(), nullptr};
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, helperPath_.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(sv[1]);
  if (rc != 0) {
    ::close(sv[0]);
    backendLog("web: cannot start " + helperPath_);
    return false;
  }
  fd_ = sv[0];
  pid_ = pid;
  // The reader owns its copy of the socket and reaps the helper when it ends.
  const int fd = ::dup(fd_);
  std::thread([this, fd, pid, shared = shared_] {
    std::string line;
    while (readLine(fd, line)) {
      int w = 0, h = 0, code = 0, used = 0;
      unsigned long page = 0;
      if (std::sscanf(line.c_str(), "frame %lu %d %d", &page, &w, &h) == 3) {
        if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) break;
        std::string rgba(size_t(w) * size_t(h) * 4, '\0');
        if (!readAll(fd, rgba.data(), rgba.size())) break;
        shared->post([this, w, h, rgba = std::move(rgba), page]() mutable {
          if (page == generation_ && handlers_.onFrame) {
            handlers_.onFrame(w, h, std::move(rgba));
          } else if (!pageOpen_) {
            // Sent before the helper read the close: its megabytes go back now.
            std::string().swap(rgba);
            giveBackFreedMemory();
          }
        });
        continue;
      }
      WebEvent e;
      if (std::sscanf(line.c_str(), "loaded %lu", &page) == 1) {
        e.type = "loaded";
      } else if (std::sscanf(line.c_str(), "error %lu %d %n", &page, &code, &used) >= 2 && used > 0) {
        e = WebEvent{"error", code, line.substr(size_t(used))};
      } else if (std::sscanf(line.c_str(), "event %lu %n", &page, &used) >= 1 && used > 0 && page != 0) {
        e.type = line.substr(size_t(used));
      } else {
        continue;
      }
      // Page 0 is the helper itself: its failure is the page's.
      shared->post([this, e, page, pid] {
        if ((page == generation_ || (page == 0 && pid == pid_)) && handlers_.onEvent) handlers_.onEvent(e);
      });
    }
    ::close(fd);
    // A helper that ended by itself (a crash) fails its page; the next page starts another.
    shared->post([this, pid] {
      if (pid != pid_) return;
      ::close(fd_);
      fd_ = -1;
      pid_ = -1;
      if (handlers_.onEvent) handlers_.onEvent(WebEvent{"error", -1, "El navegador se ha cerrado"});
    });
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }).detach();
  return true;
}

void HelperWebEngine::send(const std::string& line) {
  if (fd_ < 0) return;
  const std::string l = line + "\n";
  size_t off = 0;
  while (off < l.size()) {
    ssize_t k = ::send(fd_, l.data() + off, l.size() - off, MSG_NOSIGNAL);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return;
    off += size_t(k);
  }
}

void HelperWebEngine::open(int width, int height, double zoom, double pixelRatio, const std::string& url,
                           WebPageHandlers handlers) {
  handlers_ = std::move(handlers);
  ++generation_;
  // A warm helper about to end by itself is not used: another one starts.
  constexpr auto kMargin = std::chrono::milliseconds(1000);
  if (fd_ >= 0 && !pageOpen_ &&
      std::chrono::steady_clock::now() - closedAt_ > std::chrono::milliseconds(keepWarmMs_) - kMargin)
    stop();
  pageOpen_ = true;
  if (fd_ < 0 && !start()) {
    deliver(generation_, WebEvent{"error", -1, kStartFailed});
    return;
  }
  // The helper reads one line: an address with a line break in it is not one.
  if (url.find_first_of("\r\n") != std::string::npos) {
    deliver(generation_, WebEvent{"error", -1, "Direccion no valida"});
    return;
  }
  char head[128];
  std::snprintf(head, sizeof head, "open %llu %d %d %.17g %.17g ", static_cast<unsigned long long>(generation_), width,
                height, zoom, pixelRatio);
  send(head + url);
}

void HelperWebEngine::deliver(uint64_t generation, const WebEvent& e) {
  shared_->post([this, generation, e] {
    if (generation == generation_ && handlers_.onEvent) handlers_.onEvent(e);
  });
}

void HelperWebEngine::finger(Phase phase, float x, float y) {
  const char* verb = phase == Phase::Began ? "press" : phase == Phase::Moved ? "move" : "release";
  char line[64];
  std::snprintf(line, sizeof line, "%s %.1f %.1f", verb, double(x), double(y));
  send(line);
}

void HelperWebEngine::close() {
  ++generation_;
  handlers_ = {};
  if (!pageOpen_) return;
  pageOpen_ = false;
  // A frame's pixels are megabytes, which glibc keeps for the next ones once
  // freed. Posted: it runs after the frames already posted (dropped now) and after
  // this turn's draw, which drops the page's texture.
  shared_->post([] { giveBackFreedMemory(); });
  if (fd_ < 0) return;
  if (keepWarmMs_ > 0) {
    send("close");
    closedAt_ = std::chrono::steady_clock::now();
    return;
  }
  stop();
}

void HelperWebEngine::stop() {
  if (fd_ < 0) return;
  send("quit");
  // The reader sees the end and reaps the helper; the loop waits for none of it.
  ::shutdown(fd_, SHUT_RDWR);
  ::close(fd_);
  fd_ = -1;
  pid_ = -1;
}

}  // namespace rt
