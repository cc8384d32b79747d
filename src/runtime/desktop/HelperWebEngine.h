#pragma once
// The browser engine of the desktop: the helper program zelvo-web (WebKitGTK on
// an X server of its own), started at the first page, so the app loads nothing of
// the engine. After close() the helper stays warm for `keepWarmMs` (the next page
// shows at once) and then ends by itself, its memory with it; with 0 close() ends
// it. An open after that time starts another helper. Commands go
// down a socket as lines; a reader thread takes the helper's frames and events and
// posts them to the loop through the inbox. Nothing here waits on the helper: a
// closed helper is reaped by its reader thread. Addresses go only to the helper,
// never to a log: they carry the account's password.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/Inbox.h"
#include "runtime/WebEngine.h"

namespace rt {

class HelperWebEngine : public WebEngine {
 public:
  HelperWebEngine(std::string helperPath, Inbox& inbox, int keepWarmMs = 0);
  ~HelperWebEngine() override;
  HelperWebEngine(const HelperWebEngine&) = delete;
  HelperWebEngine& operator=(const HelperWebEngine&) = delete;

  void open(int width, int height, double zoom, double pixelRatio, const std::string& url,
            WebPageHandlers handlers) override;
  void finger(Phase phase, float x, float y) override;
  void close() override;

  // The helper's process id while it runs, else -1 (for tests and measurements).
  int helperPid() const { return pid_; }

  // Where zelvo-web is: $ZELVO_WEB_HELPER, else beside the running program, else
  // in ../libexec/zelvo/ from it (installed).
  static std::string defaultHelperPath();

 private:
  struct Shared;
  bool start();
  // Ends the helper: it quits, its reader reaps it.
  void stop();
  void send(const std::string& line);
  void deliver(uint64_t generation, const WebEvent& e);

  std::string helperPath_;
  int keepWarmMs_ = 0;
  bool pageOpen_ = false;
  std::chrono::steady_clock::time_point closedAt_;  // of the last page, while warm
  std::shared_ptr<Shared> shared_;
  int fd_ = -1;
  int pid_ = -1;
  uint64_t generation_ = 0;  // one per page: work of older pages is dropped
  WebPageHandlers handlers_;
};

}  // namespace rt
