// zelvo-web: the browser engine of the app's web views, in a process of its own
// so that the engine's libraries and memory never enter the app. The app starts
// it at the first web view and talks to it over a socket on standard input and
// output; closing that socket (or the app's death) ends it.
//
// It runs WebKitGTK in an offscreen window on an X server of its own (Xvfb, on a
// display it picks), so it needs no display from its parent, and points HOME and
// the XDG folders at a private folder that it removes on exit; the engine's
// profile is ephemeral besides (no cache, cookies, history or storage on disk).
// One helper serves page after page: after "close" it stays warm for the time
// given as its argument (milliseconds, default 0) and then ends.
//
// Bounds: the page's process is ended above 256 MB of its own memory (the page
// fails); the engine's processes end with the helper (its process group, the web
// process terminated); private folders of helpers that were killed are removed at
// start. A page loads only from the host and port of its own address: every other
// request is refused (by the filter zelvo-web.d/ holds, in the page's process, and
// for WebSockets by the engine's content filter) and reported as "event P
// refused", without its address.
// Frames are sent from the page's first paint on, not only after its load; the
// page's alert(), confirm() and prompt() are answered at once, as a phone's web
// view without a dialog handler does, and reported as events.
//
// Commands, one a line:
//   open P W H ZOOM RATIO URL  loads URL as page number P in a W x H view
//                        (points), ZOOM points per device pixel, RATIO device
//                        pixels per CSS pixel (the page's devicePixelRatio)
//   press X Y | move X Y | release X Y   the finger in view points
//   close                the page ends; the helper stays warm
//   quit
// Messages, one a line, each naming the page it is about (0: the helper itself),
// a frame followed by its pixels:
//   frame P W H\n + W*H*4 bytes RGBA (straight alpha)
//   loaded P | error P CODE MESSAGE | event P TEXT
// Error messages are short Spanish texts. Addresses are never written anywhere:
// they carry the account's password.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <malloc.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include "PageOrigin.h"

namespace {

// A shown page is looked at for changes every 100 ms; while it stays the same,
// ever less often, down to once a second, and then only when the engine redraws
// the view (its window's damage). A load, a redraw or the finger starts again.
constexpr int kSnapshotMs = 100;
constexpr int kMaxQuietTicks = 9;
// How often the page's memory is looked at: while it draws, and while it stands
// still (a still page is still watched, less often; no page, not at all).
constexpr int kMemoryWatchMs = 200;
constexpr int kStillMemoryWatchMs = 500;
constexpr size_t kFrameBandBytes = 256 * 1024;  // a frame is converted and sent in bands this big
constexpr double kTapSlop = 12;                 // points a finger may move and still tap
// The page's process may hold this much memory of its own (resident anonymous
// memory, MB): above it the process is ended and the page fails. The helper looks
// every kMemoryWatchMs; the engine's own watch, slower, frees caches as it nears it. A
// data limit cannot do it: the script engine reserves far more address space than
// it uses.
constexpr long kMemoryLimitMb = 256;
constexpr double kEnginePollSeconds = 10;         // its watch reads a long file each time
constexpr const char* kDirPrefix = "zelvo-web.";  // private folders under TMPDIR
constexpr const char* kLockName = "lock";         // held while the folder's helper runs

struct Helper {
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  WebKitUserContentManager* content = nullptr;
  GMainLoop* loop = nullptr;
  std::string input;
  bool framed = false;  // a frame of the page went out; its hash:
  uint64_t lastFrameHash = 0;
  bool shown = false;      // a page is open (not closed)
  bool painted = false;    // the page can be drawn (its document is parsed): frames go out
  bool paintSent = false;  // "painted" was reported for the page
  bool loading = false;    // between open and the load's end
  bool snapshotBusy = false;
  bool reportLoaded = false;  // the load ended: "loaded" goes after a frame taken since
  bool failed = false;        // the page's load failed: no "loaded"
  bool started = false;       // the load of the last open began: later events are its own
  bool refusedSent = false;   // one "refused" per page
  unsigned long page = 0;     // number of the page shown
  int quiet = 0;              // snapshots in a row that found no change
  int skip = 0;               // ticks to let pass before the next snapshot
  bool damaged = false;       // the engine redrew the view since the last snapshot
  double pressX = 0, pressY = 0, lastX = 0, lastY = 0;
  bool dragging = false;
  std::string origin;  // scheme://host:port pages may load from
  int keepWarmMs = 0;  // after "close", the helper ends this much later
  guint idleTimer = 0;
};

Helper helper;
std::string privateDir;
std::string filterDir;  // zelvo-web.d beside the helper: the page process's filter
pid_t xserver = -1;

void sendAll(const void* data, size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (n > 0) {
    ssize_t k = send(1, p, n, MSG_NOSIGNAL);
    if (k < 0 && errno == EINTR) continue;
    if (k < 0) {
      // Nobody listens any more.
      if (helper.loop) g_main_loop_quit(helper.loop);
      return;
    }
    p += k, n -= size_t(k);
  }
}

void sendLine(const std::string& line) {
  std::string l = line;
  for (char& c : l)
    if (c == '\n' || c == '\r') c = ' ';
  l += '\n';
  sendAll(l.data(), l.size());
}

// The engine's errors as the app says them: by the error's domain and code, with a
// general text for the rest. The engine's own messages are English and may carry
// the address; they are never passed on.
struct ErrorText {
  GQuark (*domain)();
  int code;  // -1: any code of the domain
  const char* text;
};
// libsoup's, by its name: the helper links only what the engine's own libraries
// bring in.
GQuark soupSessionError() { return g_quark_from_static_string("soup-session-error-quark"); }
const char* const kGeneralError = "No se pudo cargar la pagina";
const ErrorText kErrorTexts[] = {
    {g_io_error_quark, G_IO_ERROR_CONNECTION_REFUSED, "El servidor ha rechazado la conexion"},
    {g_io_error_quark, G_IO_ERROR_TIMED_OUT, "La pagina no ha respondido"},
    {g_io_error_quark, G_IO_ERROR_PARTIAL_INPUT, "Se ha cortado la conexion"},
    {g_io_error_quark, G_IO_ERROR_CONNECTION_CLOSED, "Se ha cortado la conexion"},
    {g_io_error_quark, G_IO_ERROR_BROKEN_PIPE, "Se ha cortado la conexion"},
    {g_io_error_quark, G_IO_ERROR_HOST_UNREACHABLE, "No se puede llegar al servidor"},
    {g_io_error_quark, G_IO_ERROR_NETWORK_UNREACHABLE, "Sin conexion de red"},
    {g_io_error_quark, G_IO_ERROR_PROXY_FAILED, "No se puede llegar al servidor"},
    {g_resolver_error_quark, -1, "No se encuentra el servidor"},
    {g_tls_error_quark, -1, "La conexion no es segura"},
    {soupSessionError, SOUP_SESSION_ERROR_TOO_MANY_REDIRECTS, "Demasiadas redirecciones"},
    {soupSessionError, SOUP_SESSION_ERROR_REDIRECT_BAD_URI, "Redireccion no valida"},
    {soupSessionError, -1, "Respuesta no valida del servidor"},
    {webkit_network_error_quark, WEBKIT_NETWORK_ERROR_TRANSPORT, "Error de conexion"},
    {webkit_network_error_quark, WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL, "Direccion no valida"},
    {webkit_network_error_quark, WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST, "La pagina no existe"},
    {webkit_policy_error_quark, WEBKIT_POLICY_ERROR_CANNOT_SHOW_MIME_TYPE, "La pagina no se puede mostrar"},
    {webkit_policy_error_quark, WEBKIT_POLICY_ERROR_CANNOT_SHOW_URI, "Direccion no valida"},
    {webkit_policy_error_quark, WEBKIT_POLICY_ERROR_CANNOT_USE_RESTRICTED_PORT, "Puerto no permitido"},
    {webkit_policy_error_quark, -1, "La pagina no se puede mostrar"},
};

const char* errorText(const GError* error) {
  if (!error) return kGeneralError;
  for (const ErrorText& t : kErrorTexts)
    if (error->domain == t.domain() && (t.code == -1 || error->code == t.code)) return t.text;
  return kGeneralError;
}

// A message about the page shown.
void sendAbout(const std::string& kind, const std::string& rest) {
  sendLine(kind + " " + std::to_string(helper.page) + (rest.empty() ? "" : " " + rest));
}

// The page's load failed: one error, no "loaded" after it.
void fail(int code, const std::string& text) {
  if (helper.failed) return;
  helper.failed = true;
  helper.loading = false;
  helper.reportLoaded = false;
  sendAbout("error", std::to_string(code == 0 ? -1 : code) + " " + text);
}

// A frame's pixels as they came (premultiplied ARGB rows), hashed to tell whether
// the page changed: the helper keeps no copy of the last frame. Two different
// frames of one page that hash alike (a chance of 2^-64) would keep the older one
// shown until the next change.
uint64_t frameHash(const uint8_t* data, int w, int h, int stride) {
  uint64_t x = 0x9e3779b97f4a7c15ull ^ (uint64_t(uint32_t(w)) << 32 | uint32_t(h));
  auto mix = [&x](uint64_t word) {
    x = (x ^ word) * 0xff51afd7ed558ccdull;
    x ^= x >> 31;
  };
  const size_t rowBytes = size_t(w) * 4;
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = data + size_t(y) * size_t(stride);
    size_t i = 0;
    for (; i + 8 <= rowBytes; i += 8) {
      uint64_t word;
      std::memcpy(&word, row + i, 8);
      mix(word);
    }
    if (i < rowBytes) {
      uint64_t word = 0;
      std::memcpy(&word, row + i, rowBytes - i);
      mix(word);
    }
  }
  return x;
}

void sendFrame(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const uint8_t* data = cairo_image_surface_get_data(surface);
  if (!data || w <= 0 || h <= 0) return;
  const uint64_t hash = frameHash(data, w, h, stride);
  if (helper.framed && hash == helper.lastFrameHash) {
    helper.quiet = std::min(helper.quiet + 1, kMaxQuietTicks);
    return;
  }
  helper.quiet = 0;
  helper.framed = true;
  helper.lastFrameHash = hash;
  sendAbout("frame", std::to_string(w) + " " + std::to_string(h));
  // Straight-alpha RGBA, a band of rows at a time.
  const int bandRows = std::max(1, int(kFrameBandBytes / (size_t(w) * 4)));
  std::vector<uint8_t> band(size_t(w) * 4 * size_t(std::min(bandRows, h)));
  for (int top = 0; top < h; top += bandRows) {
    const int rows = std::min(bandRows, h - top);
    for (int r = 0; r < rows; ++r) {
      const auto* in = reinterpret_cast<const uint32_t*>(data + size_t(top + r) * size_t(stride));
      uint8_t* out = band.data() + size_t(r) * size_t(w) * 4;
      for (int x = 0; x < w; ++x) {
        const uint32_t p = in[x];  // premultiplied ARGB in native order
        const uint32_t a = p >> 24;
        auto straight = [a](uint32_t c) {
          return uint8_t(a == 0 ? 0 : std::min<uint32_t>(255, (c * 255 + a / 2) / a));
        };
        out[x * 4 + 0] = straight((p >> 16) & 0xff);
        out[x * 4 + 1] = straight((p >> 8) & 0xff);
        out[x * 4 + 2] = straight(p & 0xff);
        out[x * 4 + 3] = uint8_t(a);
      }
    }
    sendAll(band.data(), size_t(rows) * size_t(w) * 4);
  }
  if (!helper.paintSent) {
    helper.paintSent = true;
    sendAbout("event", "painted");
  }
}

void wakeSnapshots();
void snapshot();

// What a snapshot was taken for: its page, and whether that page's load had
// ended by then (so its frame shows what the load's end drew).
struct SnapshotOf {
  unsigned long page;
  bool afterLoad;
};

void onSnapshot(GObject* source, GAsyncResult* result, gpointer data) {
  const std::unique_ptr<SnapshotOf> of(static_cast<SnapshotOf*>(data));
  helper.snapshotBusy = false;
  GError* error = nullptr;
  cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, &error);
  // A snapshot taken for a page that was replaced or closed is not its successor's.
  const bool current = of->page == helper.page && helper.shown;
  if (surface) {
    if (current) sendFrame(surface);
    cairo_surface_destroy(surface);
  } else if (error) {
    g_error_free(error);
  }
  if (!current || !helper.reportLoaded) return;
  if (surface && of->afterLoad) {
    helper.reportLoaded = false;
    helper.loading = false;
    if (!helper.failed) sendAbout("loaded", "");
  } else if (surface) {
    snapshot();  // taken before the load's end: the loaded page's frame now
  } else {
    wakeSnapshots();  // it failed: the next tick tries again
  }
}

void snapshot() {
  if (!helper.view || helper.snapshotBusy || !helper.shown || !helper.painted) return;
  helper.snapshotBusy = true;
  helper.damaged = false;
  webkit_web_view_get_snapshot(helper.view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
                               onSnapshot, new SnapshotOf{helper.page, helper.reportLoaded});
}

gboolean onTick(gpointer);
guint tickSource = 0;  // the snapshot tick, stopped while a still page is not redrawn
gboolean onMemoryTick(gpointer);
guint memorySource = 0;  // the memory watch
int memoryEveryMs = 0;

// The memory watch every `ms` (0: none).
void watchMemoryEvery(int ms) {
  if (memoryEveryMs == ms && (memorySource != 0) == (ms > 0)) return;
  if (memorySource) g_source_remove(memorySource);
  memorySource = ms > 0 ? g_timeout_add(guint(ms), onMemoryTick, nullptr) : 0;
  memoryEveryMs = ms;
}

void ensureTick() {
  if (!helper.shown) return;
  if (!tickSource) tickSource = g_timeout_add(kSnapshotMs, onTick, nullptr);
  watchMemoryEvery(kMemoryWatchMs);
}

void wakeSnapshots() {
  helper.quiet = helper.skip = 0;
  ensureTick();
}

// The page's process: the helper's descendant named so (under the sandbox).
pid_t webProcess = -1;

void findWebProcess() {
  webProcess = -1;
  std::vector<std::pair<pid_t, pid_t>> parents;  // pid, parent
  std::vector<pid_t> named;
  DIR* d = opendir("/proc");
  if (!d) return;
  while (dirent* e = readdir(d)) {
    const pid_t p = std::atoi(e->d_name);
    if (p <= 0) continue;
    char path[64], line[512];
    std::snprintf(path, sizeof path, "/proc/%d/stat", p);
    FILE* f = fopen(path, "r");
    if (!f) continue;
    const bool got = fgets(line, sizeof line, f) != nullptr;
    fclose(f);
    const char* open = got ? std::strchr(line, '(') : nullptr;
    const char* close = got ? std::strrchr(line, ')') : nullptr;
    int ppid = 0;
    if (!open || !close || std::sscanf(close + 1, " %*c %d", &ppid) != 1) continue;
    parents.emplace_back(p, ppid);
    if (std::string(open + 1, close) == "WebKitWebProces") named.push_back(p);
  }
  closedir(d);
  auto parentOf = [&](pid_t p) {
    for (auto& [c, pp] : parents)
      if (c == p) return pp;
    return pid_t(0);
  };
  for (pid_t p : named) {
    for (pid_t a = parentOf(p), hops = 0; a > 1 && hops < 8; a = parentOf(a), ++hops)
      if (a == getpid()) webProcess = p;
  }
}

// The page's own memory in MB (resident, less what is mapped from files), or -1
// when its process is not there. statm is the cheapest to read.
long webProcessMb() {
  if (webProcess <= 0) return -1;
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/statm", webProcess);
  FILE* f = fopen(path, "r");
  if (!f) return -1;
  long size = 0, resident = 0, shared = 0;
  const bool ok = std::fscanf(f, "%ld %ld %ld", &size, &resident, &shared) == 3;
  fclose(f);
  return ok ? (resident - shared) * (sysconf(_SC_PAGESIZE) / 1024) / 1024 : -1;
}

// The page's process above its cap: ended, and the page fails.
void watchMemory() {
  if (!helper.shown || helper.failed || webProcess <= 0) return;
  const long mb = webProcessMb();
  if (mb < 0) {
    webProcess = -1;
    return;
  }
  if (mb <= kMemoryLimitMb) return;
  fail(-1, "La pagina usa demasiada memoria");
  webkit_web_view_terminate_web_process(helper.view);
  webProcess = -1;
}

gboolean onDamage(GtkWidget*, GdkEvent*, gpointer) {
  helper.damaged = true;
  if (helper.quiet >= kMaxQuietTicks) helper.skip = 0;
  ensureTick();
  return FALSE;
}

gboolean onTick(gpointer) {
  if (helper.skip > 0) {
    --helper.skip;
    return G_SOURCE_CONTINUE;
  }
  helper.skip = helper.quiet;
  // A still page costs nothing until it is redrawn; no page, nothing at all.
  if (!helper.shown || (helper.quiet >= kMaxQuietTicks && !helper.damaged && !helper.reportLoaded)) {
    tickSource = 0;
    watchMemoryEvery(helper.shown ? kStillMemoryWatchMs : 0);
    return G_SOURCE_REMOVE;
  }
  snapshot();
  return G_SOURCE_CONTINUE;
}

gboolean onMemoryTick(gpointer) {
  watchMemory();
  return G_SOURCE_CONTINUE;
}

// The page has something to show: from now on its frames go out.
void startPainting() {
  if (helper.painted || !helper.shown || helper.failed) return;
  helper.painted = true;
  wakeSnapshots();
  snapshot();
}

void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer) {
  // The page's own load starts at its address; a blank page that a close asked
  // for may still start or commit after the next open.
  if (event == WEBKIT_LOAD_STARTED && pageOriginOf(webkit_web_view_get_uri(helper.view)) == helper.origin)
    helper.started = true;
  if (!helper.started || !helper.shown) return;  // the end of a load that an open replaced
  if (event == WEBKIT_LOAD_FINISHED && helper.loading && !helper.failed) {
    helper.reportLoaded = true;
    if (!helper.painted) {
      startPainting();
    } else if (!helper.snapshotBusy) {
      snapshot();
    }
  } else if (event == WEBKIT_LOAD_COMMITTED) {
    // The engine puts a blank page in place of an address it will not load (a
    // port it refuses) and tells no error: it is one.
    if (pageOriginOf(webkit_web_view_get_uri(helper.view)) != helper.origin) {
      GError* e = g_error_new_literal(WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_USE_RESTRICTED_PORT, "");
      fail(e->code, errorText(e));
      g_error_free(e);
      return;
    }
    if (webProcess <= 0) findWebProcess();
    sendAbout("event", "committed");
  }
}

gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error, gpointer) {
  if (!helper.started || !helper.shown) return TRUE;
  if (error && error->domain == WEBKIT_NETWORK_ERROR && error->code == WEBKIT_NETWORK_ERROR_CANCELLED) {
    sendAbout("event", "cancelled");
  } else {
    fail(error ? error->code : -1, errorText(error));
  }
  return TRUE;  // no engine error page: its words are English
}

gboolean onLoadFailedWithTlsErrors(WebKitWebView*, gchar*, GTlsCertificate*, GTlsCertificateFlags, gpointer) {
  if (helper.started && helper.shown) fail(-1, "La conexion no es segura");
  return TRUE;
}

void reportRefused() {
  if (helper.refusedSent || !helper.shown) return;
  helper.refusedSent = true;
  sendAbout("event", "refused");
}

gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    auto* r = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    if (helper.started && helper.shown && webkit_response_policy_decision_is_main_frame_main_resource(r)) {
      const guint status = webkit_uri_response_get_status_code(webkit_response_policy_decision_get_response(r));
      if (status >= 400) fail(int(status), "Error " + std::to_string(status) + " al cargar la pagina");
    }
  } else if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  } else if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    // The page and its frames stay on their own host and port.
    auto* n = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    WebKitURIRequest* request =
        webkit_navigation_action_get_request(webkit_navigation_policy_decision_get_navigation_action(n));
    const char* uri = webkit_uri_request_get_uri(request);
    if (uri && !g_str_equal(uri, "about:blank") && pageOriginOf(uri) != helper.origin) {
      reportRefused();
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
  }
  return FALSE;
}

// The page process's filter refused a request.
gboolean onUserMessage(WebKitWebView*, WebKitUserMessage* message, gpointer) {
  if (g_str_equal(webkit_user_message_get_name(message), "refused")) reportRefused();
  return TRUE;
}

// A page's alert, confirm and prompt are answered at once (confirm: no; prompt:
// nothing) and the page goes on; the app logs the kind.
gboolean onScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer) {
  switch (webkit_script_dialog_get_dialog_type(dialog)) {
    case WEBKIT_SCRIPT_DIALOG_ALERT:
      sendAbout("event", "alert");
      break;
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
      webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
      sendAbout("event", "confirm");
      break;
    case WEBKIT_SCRIPT_DIALOG_PROMPT:  // unanswered: null
      sendAbout("event", "prompt");
      break;
    default:
      webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);  // leave the page
      break;
  }
  return TRUE;
}

// The page's process ended (a crash, its memory cap, or a sandbox that cannot
// start): the page fails, rather than waiting for ever.
void onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer) {
  if (!helper.shown) return;
  fail(-1, reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "La pagina usa demasiada memoria"
                                                              : "El navegador se ha cerrado");
}

// The page can be drawn: told by the script below once its document is parsed
// (its images and fonts may still be on their way). The engine's own first paint
// would wait for pending fonts; a snapshot draws what there is.
void onPainted(WebKitUserContentManager*, JSCValue*, gpointer) { startPainting(); }

// What the page sees of the phone: its pixel ratio and a touch screen. The engine
// itself draws CSS pixels at the zoom it is given; the ratio is told to scripts.
std::string phoneScript(double ratio) {
  char script[1024];
  std::snprintf(script, sizeof script,
                "(function(){var r=%.6g;"
                "Object.defineProperty(window,'devicePixelRatio',{get:function(){return r},configurable:true});"
                "Object.defineProperty(navigator,'maxTouchPoints',{get:function(){return 5},configurable:true});"
                "if(!('ontouchstart' in window)){window.ontouchstart=null;}"
                "})();",
                ratio);
  return script;
}

constexpr const char* kPaintScript =
    "if(window===window.top){try{window.webkit.messageHandlers.zelvoPainted.postMessage(1)}catch(e){}}";

// The page may load from `origin` only: the filter in its process holds it.
WebKitWebView* makeView(const std::string& origin) {
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new_ephemeral();
  // The engine's own watch on the page's memory: it frees what it can as the page
  // nears the limit, and ends the page's process above it (at its slow pace).
  WebKitMemoryPressureSettings* pressure = webkit_memory_pressure_settings_new();
  webkit_memory_pressure_settings_set_memory_limit(pressure, guint(kMemoryLimitMb));
  webkit_memory_pressure_settings_set_kill_threshold(pressure, 1.0);
  webkit_memory_pressure_settings_set_strict_threshold(pressure, 0.75);
  webkit_memory_pressure_settings_set_conservative_threshold(pressure, 0.5);
  webkit_memory_pressure_settings_set_poll_interval(pressure, kEnginePollSeconds);
  auto* context = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data,
                                                  "memory-pressure-settings", pressure, nullptr));
  webkit_memory_pressure_settings_free(pressure);
  g_object_unref(data);
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  webkit_web_context_set_web_extensions_directory(context, filterDir.c_str());
  webkit_web_context_set_web_extensions_initialization_user_data(context, g_variant_new_string(origin.c_str()));
  // The page's process runs in WebKit's bubblewrap sandbox.
  webkit_web_context_set_sandbox_enabled(context, TRUE);
  WebKitCookieManager* cookies = webkit_website_data_manager_get_cookie_manager(data);
  webkit_cookie_manager_set_accept_policy(cookies, WEBKIT_COOKIE_POLICY_ACCEPT_NEVER);
  helper.content = webkit_user_content_manager_new();
  g_signal_connect(helper.content, "script-message-received::zelvoPainted", G_CALLBACK(onPainted), nullptr);
  webkit_user_content_manager_register_script_message_handler(helper.content, "zelvoPainted");
  auto* view = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", helper.content, nullptr));
  g_object_unref(context);
  WebKitSettings* s = webkit_web_view_get_settings(view);
  webkit_settings_set_hardware_acceleration_policy(s, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  webkit_settings_set_enable_javascript(s, TRUE);
  // No peer connections: they would go past both filters.
  webkit_settings_set_enable_webrtc(s, FALSE);
  webkit_settings_set_enable_html5_local_storage(s, FALSE);
  webkit_settings_set_enable_html5_database(s, FALSE);
  webkit_settings_set_enable_page_cache(s, FALSE);
  webkit_settings_set_enable_developer_extras(s, FALSE);
  webkit_settings_set_enable_write_console_messages_to_stdout(s, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(s, FALSE);
  g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), nullptr);
  g_signal_connect(view, "load-failed", G_CALLBACK(onLoadFailed), nullptr);
  g_signal_connect(view, "load-failed-with-tls-errors", G_CALLBACK(onLoadFailedWithTlsErrors), nullptr);
  g_signal_connect(view, "decide-policy", G_CALLBACK(onDecidePolicy), nullptr);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(onWebProcessTerminated), nullptr);
  g_signal_connect(view, "script-dialog", G_CALLBACK(onScriptDialog), nullptr);
  g_signal_connect(view, "user-message-received", G_CALLBACK(onUserMessage), nullptr);
  return view;
}

struct PageOpen {
  int w = 0, h = 0;
  double zoom = 1, ratio = 1;
  std::string url;
  unsigned long page = 0;
};

void load(const PageOpen& o) {
  webkit_user_content_manager_remove_all_scripts(helper.content);
  for (const std::string& source : {phoneScript(o.ratio), std::string(kPaintScript)}) {
    const bool start = source != kPaintScript;
    WebKitUserScript* script = webkit_user_script_new(
        source.c_str(), start ? WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES : WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        start ? WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START : WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, nullptr,
        nullptr);
    webkit_user_content_manager_add_script(helper.content, script);
    webkit_user_script_unref(script);
  }
  webkit_web_view_load_uri(helper.view, o.url.c_str());
}

// WebSockets do not pass the page process's filter: the engine's content filter
// refuses those off the page's host and port.
std::string socketRules(const std::string& origin) {
  const size_t colon = origin.find("://");
  const std::string scheme = origin.substr(0, colon) == "https" ? "wss" : "ws";
  std::string hostPort;
  for (char c : origin.substr(colon + 3)) {
    if (std::strchr(".*+?^$()[]{}|\\", c)) hostPort += "\\\\";
    hostPort += c;
  }
  const std::string port = hostPort.substr(hostPort.rfind(':'));
  std::vector<std::string> own = {hostPort};
  if ((scheme == "ws" && port == ":80") || (scheme == "wss" && port == ":443"))
    own.push_back(hostPort.substr(0, hostPort.rfind(':')));
  std::string rules =
      "[{\"trigger\":{\"url-filter\":\".*\",\"resource-type\":[\"websocket\"]},\"action\":{\"type\":\"block\"}}";
  for (const std::string& o : own)
    rules += ",{\"trigger\":{\"url-filter\":\"^" + scheme + "://" + o +
             "[/?#]\",\"resource-type\":[\"websocket\"]},\"action\":{\"type\":\"ignore-previous-rules\"}}";
  return rules + "]";
}

WebKitUserContentFilterStore* filters = nullptr;
bool filterReady = false;  // the view's content filter is in place
bool loadPending = false;  // an open waits for it
PageOpen pending;

void onFilterSaved(GObject*, GAsyncResult* result, gpointer data) {
  std::unique_ptr<std::string> origin(static_cast<std::string*>(data));
  GError* error = nullptr;
  WebKitUserContentFilter* filter = webkit_user_content_filter_store_save_finish(filters, result, &error);
  if (error) g_error_free(error);
  const bool current = *origin == helper.origin && helper.content;
  if (filter && current) {
    webkit_user_content_manager_add_filter(helper.content, filter);
    filterReady = true;
  }
  if (filter) webkit_user_content_filter_unref(filter);
  if (!current || !loadPending) return;
  loadPending = false;
  if (!helper.shown || pending.page != helper.page) return;
  if (filterReady)
    load(pending);
  else
    fail(-1, kGeneralError);  // no page without its filter
}

void cancelIdle() {
  if (helper.idleTimer) g_source_remove(helper.idleTimer);
  helper.idleTimer = 0;
}

gboolean onIdleEnd(gpointer) {
  helper.idleTimer = 0;
  g_main_loop_quit(helper.loop);
  return G_SOURCE_REMOVE;
}

void open(const PageOpen& o) {
  cancelIdle();
  const std::string origin = pageOriginOf(o.url.c_str());
  // Another origin (the graph host changed): a view of its own, whose filter holds it.
  if (helper.window && origin != helper.origin) {
    gtk_widget_destroy(helper.window);
    helper.window = nullptr;
    helper.view = nullptr;
    helper.content = nullptr;
  }
  helper.origin = origin;
  if (!helper.window && !origin.empty()) {
    helper.window = gtk_offscreen_window_new();
    g_signal_connect(helper.window, "damage-event", G_CALLBACK(onDamage), nullptr);
    helper.view = makeView(origin);
    gtk_container_add(GTK_CONTAINER(helper.window), GTK_WIDGET(helper.view));
    gtk_widget_show_all(helper.window);
    filterReady = false;
    const std::string rules = socketRules(origin);
    GBytes* source = g_bytes_new(rules.data(), rules.size());
    webkit_user_content_filter_store_save(filters, "sockets", source, nullptr, onFilterSaved, new std::string(origin));
    g_bytes_unref(source);
  }
  helper.page = o.page;
  if (origin.empty()) {
    helper.shown = true;
    helper.failed = false;
    fail(-1, "Direccion no valida");
    return;
  }
  gtk_window_resize(GTK_WINDOW(helper.window), o.w, o.h);
  gtk_widget_set_size_request(GTK_WIDGET(helper.view), o.w, o.h);
  // A CSS pixel is `ratio` device pixels, as on the phone.
  webkit_web_view_set_zoom_level(helper.view, o.zoom * o.ratio);
  webkit_web_view_stop_loading(helper.view);
  helper.page = o.page;
  helper.shown = true;
  helper.started = false;
  helper.loading = true;
  helper.painted = helper.paintSent = false;
  helper.failed = false;
  helper.reportLoaded = false;
  helper.refusedSent = false;
  helper.framed = false;
  wakeSnapshots();
  loadPending = !filterReady;
  if (loadPending)
    pending = o;
  else
    load(o);
}

// The page ends; the engine stays for the next one, for a while.
void closePage() {
  if (!helper.shown) return;
  helper.shown = false;
  loadPending = false;
  helper.loading = false;
  helper.framed = false;
  if (helper.view) {
    webkit_web_view_stop_loading(helper.view);
    webkit_web_view_load_uri(helper.view, "about:blank");
  }
  cancelIdle();
  if (helper.keepWarmMs <= 0) {
    g_main_loop_quit(helper.loop);
    return;
  }
  helper.idleTimer = g_timeout_add(guint(helper.keepWarmMs), onIdleEnd, nullptr);
}

void click(double x, double y) {
  GdkWindow* win = gtk_widget_get_window(GTK_WIDGET(helper.view));
  if (!win) return;
  GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(win));
  for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
    GdkEvent* e = gdk_event_new(type);
    e->button.window = GDK_WINDOW(g_object_ref(win));
    e->button.send_event = TRUE;
    e->button.time = GDK_CURRENT_TIME;
    e->button.x = x, e->button.y = y;
    e->button.x_root = x, e->button.y_root = y;
    e->button.button = 1;
    e->button.state = type == GDK_BUTTON_RELEASE ? GDK_BUTTON1_MASK : 0;
    gdk_event_set_device(e, gdk_seat_get_pointer(seat));
    gtk_main_do_event(e);
    gdk_event_free(e);
  }
}

void runScript(const std::string& script) {
  webkit_web_view_evaluate_javascript(helper.view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

void scrollBy(double dx, double dy) {
  char script[96];
  std::snprintf(script, sizeof script, "window.scrollBy(%.1f,%.1f);", dx, dy);
  runScript(script);
}

// The finger as the page's touch events, at CSS pixels of the viewport; the
// target is the element under the finger when it went down, as on a phone.
void touch(const char* type, double x, double y) {
  char script[1400];
  std::snprintf(script, sizeof script,
                "(function(t,x,y){var k='__zelvoTouchTarget';var d=document;"
                "if(t==='touchstart'||!d[k])d[k]=d.elementFromPoint(x,y)||d.body||d.documentElement;"
                "var el=d[k];if(!el)return;"
                "var p={identifier:1,target:el,clientX:x,clientY:y,pageX:x+scrollX,pageY:y+scrollY,screenX:x,"
                "screenY:y,radiusX:10,radiusY:10,force:1};"
                "var one;try{one=new Touch(p)}catch(e){one=p}"
                "var list=t==='touchend'?[]:[one];var e;"
                "try{e=new TouchEvent(t,{bubbles:true,cancelable:true,touches:list,targetTouches:list,"
                "changedTouches:[one]})}catch(err){e=new Event(t,{bubbles:true,cancelable:true});"
                "Object.defineProperty(e,'touches',{value:list});Object.defineProperty(e,'targetTouches',{value:list});"
                "Object.defineProperty(e,'changedTouches',{value:[one]});}"
                "el.dispatchEvent(e);var h=el['on'+t];if(typeof h==='function'&&!('TouchEvent' in window))h.call(el,e);"
                "if(t==='touchend')d[k]=null;})('%s',%.2f,%.2f);",
                type, x, y);
  runScript(script);
}

// A finger that stays put taps; one that moves drags the page under it. The page
// gets the touch events of both.
void finger(const std::string& phase, double x, double y) {
  if (!helper.view || !helper.shown) return;
  wakeSnapshots();
  const double zoom = webkit_web_view_get_zoom_level(helper.view);
  const char* type = phase == "press" ? "touchstart" : phase == "move" ? "touchmove" : "touchend";
  touch(type, x / zoom, y / zoom);
  if (phase == "press") {
    helper.pressX = helper.lastX = x, helper.pressY = helper.lastY = y;
    helper.dragging = false;
    return;
  }
  if (!helper.dragging && std::hypot(x - helper.pressX, y - helper.pressY) > kTapSlop) helper.dragging = true;
  if (helper.dragging && (x != helper.lastX || y != helper.lastY))
    scrollBy((helper.lastX - x) / zoom, (helper.lastY - y) / zoom);
  helper.lastX = x, helper.lastY = y;
  if (phase == "release" && !helper.dragging) click(x, y);
}

void command(const std::string& line) {
  char verb[16] = {0};
  if (std::sscanf(line.c_str(), "%15s", verb) != 1) return;
  const std::string v = verb;
  if (v == "open") {
    PageOpen o;
    int used = 0;
    if (std::sscanf(line.c_str(), "open %lu %d %d %lf %lf %n", &o.page, &o.w, &o.h, &o.zoom, &o.ratio, &used) >= 5 &&
        used > 0 && o.w > 0 && o.h > 0 && o.w <= 4096 && o.h <= 4096 && o.zoom > 0.05 && o.zoom < 20 &&
        o.ratio >= 0.5 && o.ratio <= 8) {
      o.url = line.substr(size_t(used));
      open(o);
    } else {
      sendLine("error 0 -1 Orden no valida");
    }
  } else if (v == "press" || v == "move" || v == "release") {
    double x = 0, y = 0;
    if (std::sscanf(line.c_str(), "%*s %lf %lf", &x, &y) == 2) finger(v, x, y);
  } else if (v == "close") {
    closePage();
  } else if (v == "quit") {
    g_main_loop_quit(helper.loop);
  }
}

gboolean onInput(gint fd, GIOCondition, gpointer) {
  char buf[4096];
  ssize_t n = read(fd, buf, sizeof buf);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return G_SOURCE_CONTINUE;
  if (n <= 0) {
    g_main_loop_quit(helper.loop);
    return G_SOURCE_REMOVE;
  }
  helper.input.append(buf, size_t(n));
  if (helper.input.size() > (1u << 20)) helper.input.clear();  // no line is that long
  size_t end;
  while ((end = helper.input.find('\n')) != std::string::npos) {
    std::string line = helper.input.substr(0, end);
    helper.input.erase(0, end + 1);
    command(line);
  }
  return G_SOURCE_CONTINUE;
}

gboolean onSignal(gpointer) {
  g_main_loop_quit(helper.loop);
  return G_SOURCE_REMOVE;
}

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

// Removes a private folder without following any link in it.
void removeTree(const std::string& dir) { nftw(dir.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS); }

void cleanUp() {
  if (xserver > 0) {
    kill(xserver, SIGTERM);
    waitpid(xserver, nullptr, 0);
    xserver = -1;
  }
  if (!privateDir.empty()) removeTree(privateDir);
}

// Private folders of helpers that were killed: this user's own folders named as
// ours, real folders (not links), whose lock no running helper holds.
void removeLeftovers(const std::string& tmp) {
  DIR* d = opendir(tmp.c_str());
  if (!d) return;
  while (dirent* e = readdir(d)) {
    if (std::strncmp(e->d_name, kDirPrefix, std::strlen(kDirPrefix)) != 0) continue;
    const std::string dir = tmp + "/" + e->d_name;
    struct stat st;
    if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) continue;
    const int fd = ::open((dir + "/" + kLockName).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;  // not one of ours, or one being made
    const bool stale = flock(fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);
    if (stale) removeTree(dir);
  }
  closedir(d);
}

// An X authority file with one random cookie that holds for any display: the
// server reads it at start and admits only clients that show the cookie.
bool writeAuthority(const std::string& path) {
  unsigned char cookie[16];
  FILE* r = fopen("/dev/urandom", "rb");
  const bool ok = r && fread(cookie, 1, sizeof cookie, r) == sizeof cookie;
  if (r) fclose(r);
  if (!ok) return false;
  std::string entry;
  auto field = [&entry](const void* data, size_t n) {
    entry += char(n >> 8), entry += char(n & 0xff);
    entry.append(static_cast<const char*>(data), n);
  };
  entry += char(0xff), entry += char(0xff);  // FamilyWild: any address
  field("", 0);                              // any address
  field("", 0);                              // any display number
  field("MIT-MAGIC-COOKIE-1", 18);
  field(cookie, sizeof cookie);
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return false;
  const bool written = write(fd, entry.data(), entry.size()) == ssize_t(entry.size());
  close(fd);
  return written;
}

// Starts Xvfb on a display it chooses; the display's name, or "" when it fails.
std::string startXServer() {
  int fds[2];
  if (pipe(fds) != 0) return "";
  xserver = fork();
  if (xserver < 0) return "";
  if (xserver == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    close(fds[0]);
    int devnull = ::open("/dev/null", O_RDWR);
    dup2(devnull, 0), dup2(devnull, 1), dup2(devnull, 2);
    std::string fd = std::to_string(fds[1]);
    // The views are offscreen: a small screen is enough, and no GL in the server.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "64x64x24", "-nocursor",
           "-extension", "GLX", "-auth", (privateDir + "/xauth").c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  return number.empty() ? "" : ":" + number;
}

// The engine's processes end with the helper: the page's process is terminated
// (a busy script does not hold it), and the rest of the helper's process group
// gets SIGTERM.
void endEngine() {
  if (helper.view) webkit_web_view_terminate_web_process(helper.view);
  if (getpgrp() == getpid()) {
    signal(SIGTERM, SIG_IGN);
    kill(0, SIGTERM);
  }
}

int startFailed() {
  cleanUp();
  sendLine("error 0 -1 No se pudo iniciar el navegador");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  prctl(PR_SET_PDEATHSIG, SIGTERM);  // the app's end is the helper's
  // Buffers of 256 KB and more (a snapshot is several MB) are mapped apart and
  // given back when freed, rather than left in the heap.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  signal(SIGPIPE, SIG_IGN);
  // Its own process group, so that the engine's processes can be ended with it.
  setpgid(0, 0);
  if (argc > 1) helper.keepWarmMs = std::max(0, std::atoi(argv[1]));
  gchar* self = g_file_read_link("/proc/self/exe", nullptr);
  if (self) {
    gchar* dir = g_path_get_dirname(self);
    filterDir = std::string(dir) + "/zelvo-web.d";
    g_free(dir);
    g_free(self);
  }
  // No page loads without its filter.
  if (filterDir.empty() || !g_file_test((filterDir + "/libzelvo-web-filter.so").c_str(), G_FILE_TEST_IS_REGULAR))
    return startFailed();
  const char* tmpdir = getenv("TMPDIR");
  const std::string tmp = tmpdir && *tmpdir ? tmpdir : "/tmp";
  removeLeftovers(tmp);
  std::string pattern = tmp + "/" + kDirPrefix + "XXXXXX";
  if (!mkdtemp(pattern.data())) return startFailed();
  privateDir = pattern;
  // Held until the helper ends (not passed to the engine's processes).
  const int lock = ::open((privateDir + "/" + kLockName).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (lock < 0 || flock(lock, LOCK_EX | LOCK_NB) != 0) return startFailed();
  // The engine writes nothing under the real home or data folders.
  for (const char* sub : {"cache", "config", "data", "state", "filters"}) mkdir((privateDir + "/" + sub).c_str(), 0700);
  setenv("HOME", privateDir.c_str(), 1);
  setenv("XDG_CACHE_HOME", (privateDir + "/cache").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (privateDir + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (privateDir + "/data").c_str(), 1);
  setenv("XDG_STATE_HOME", (privateDir + "/state").c_str(), 1);
  // An X authority file with one cookie: only this process may draw on its server.
  const std::string auth = privateDir + "/xauth";
  setenv("XAUTHORITY", auth.c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  setenv("GDK_BACKEND", "x11", 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 1);
  setenv("GTK_A11Y", "none", 1);
  setenv("NO_AT_BRIDGE", "1", 1);
  // The engine's watch on the system's memory reads /proc/meminfo a byte at a
  // time every second: the page's own cap is the helper's.
  setenv("WEBKIT_DISABLE_MEMORY_PRESSURE_MONITOR", "1", 1);
  if (!writeAuthority(auth)) return startFailed();
  const std::string display = startXServer();
  if (display.empty()) return startFailed();
  setenv("DISPLAY", display.c_str(), 1);
  if (!gtk_init_check(nullptr, nullptr)) return startFailed();
  filters = webkit_user_content_filter_store_new((privateDir + "/filters").c_str());
  helper.loop = g_main_loop_new(nullptr, FALSE);
  g_unix_fd_add(0, G_IO_IN, onInput, nullptr);
  g_unix_signal_add(SIGTERM, onSignal, nullptr);
  g_unix_signal_add(SIGINT, onSignal, nullptr);
  sendLine("event 0 ready");
  g_main_loop_run(helper.loop);
  endEngine();
  if (helper.window) gtk_widget_destroy(helper.window);
  cleanUp();
  return 0;
}
