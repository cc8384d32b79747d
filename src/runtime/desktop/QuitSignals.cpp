#include "runtime/desktop/QuitSignals.h"

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace rt {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr char kQuit = 'q', kStop = 's';
std::atomic<int> signalPipe{-1};

extern "C" void onQuitSignal(int) {
  const int saved = errno;
  const int fd = signalPipe.load();
  if (fd >= 0) (void)!write(fd, &kQuit, 1);
  errno = saved;
}

}  // namespace

QuitSignals::QuitSignals(std::function<void()> onSignal) : onSignal_(std::move(onSignal)) {
  if (pipe2(pipe_, O_CLOEXEC) != 0) return;
  // A full pipe drops the byte rather than block the handler: one is enough.
  fcntl(pipe_[1], F_SETFL, fcntl(pipe_[1], F_GETFL) | O_NONBLOCK);
  signalPipe = pipe_[1];
  reader_ = std::thread([this] {
    char c = 0;
    for (;;) {
      const ssize_t n = read(pipe_[0], &c, 1);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0 || c == kStop) return;
      onSignal_();
    }
  });
  struct sigaction sa = {};
  sa.sa_handler = onQuitSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &sa, &previous_[i]);
}

QuitSignals::~QuitSignals() {
  if (pipe_[1] < 0) return;
  for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &previous_[i], nullptr);
  signalPipe = -1;
  // The stop byte must arrive even if a burst of signals filled the pipe.
  fcntl(pipe_[1], F_SETFL, fcntl(pipe_[1], F_GETFL) & ~O_NONBLOCK);
  (void)!write(pipe_[1], &kStop, 1);
  if (reader_.joinable()) reader_.join();
  close(pipe_[0]);
  close(pipe_[1]);
}

}  // namespace rt
