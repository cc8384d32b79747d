#pragma once
// The browser engine of the desktop: the helper program zelvo-web (WebKitGTK on
// an X server of its own), started at the first page and ended by close(), so the
// app loads nothing of the engine and its memory goes with the helper. Commands go
// down a socket as lines; a reader thread takes the helper's frames and events and
// posts them to the loop through the inbox. Nothing here waits on the helper: a
// closed helper is reaped by its reader thread. Addresses go only to the helper,
// never to a log: they carry the account's password.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/Inbox.h"
#include "runtime/WebEngine.h"

namespace rt {

class HelperWebEngine : public WebEngine {
 public:
  HelperWebEngine(std::string helperPath, Inbox& inbox);
  ~HelperWebEngine() override;
  HelperWebEngine(const HelperWebEngine&) = delete;
  HelperWebEngine& operator=(const HelperWebEngine&) = delete;

  void open(int width, int height, double zoom, const std::string& url, WebPageHandlers handlers) override;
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
  void send(const std::string& line);
  void deliver(uint64_t generation, const WebEvent& e);

  std::string helperPath_;
  std::shared_ptr<Shared> shared_;
  int fd_ = -1;
  int pid_ = -1;
  uint64_t generation_ = 0;  // one per page: work of older pages is dropped
  WebPageHandlers handlers_;
};

}  // namespace rt
