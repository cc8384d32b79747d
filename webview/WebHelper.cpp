// zelvo-web: the browser engine of the app's web views, in a process of its own
// so that the engine's libraries and memory never enter the app. The app starts
// it at the first web view and talks to it over a socket on standard input and
// output; closing that socket (or the app's death) ends it.
//
// It runs WebKitGTK in an offscreen window on an X server of its own (Xvfb, on a
// display it picks), so it needs no display from its parent, and points HOME and
// the XDG folders at a private folder that it removes on exit; the engine's
// profile is ephemeral besides (no cache, cookies, history or storage on disk).
//
// Commands, one a line:
//   open P W H ZOOM URL  loads URL as page number P in a W x H view (points),
//                        pages zoomed by ZOOM
//   press X Y | move X Y | release X Y   the finger in view points
//   quit
// Messages, one a line, each naming the page it is about (0: the helper itself),
// a frame followed by its pixels:
//   frame P W H\n + W*H*4 bytes RGBA (straight alpha)
//   loaded P | error P CODE MESSAGE | event P TEXT
// Addresses are never written anywhere: they carry the account's password.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <ftw.h>
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

namespace {

// A shown page is looked at for changes every 100 ms; while it stays the same,
// ever less often, down to once a second. A load or the finger starts again.
constexpr int kSnapshotMs = 100;
constexpr int kMaxQuietTicks = 9;
constexpr double kTapSlop = 12;  // points a finger may move and still tap

struct Helper {
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  GMainLoop* loop = nullptr;
  std::string input;
  std::vector<uint8_t> lastFrame;
  int lastW = 0, lastH = 0;
  bool loading = false;  // between open and the first frame after the load ended
  bool snapshotBusy = false;
  bool reportLoaded = false;  // the next frame is the loaded page's first
  bool httpError = false;     // the main reply carried an error status
  bool started = false;       // the load of the last open began: later events are its own
  unsigned long page = 0;     // number of the page shown
  int quiet = 0;              // snapshots in a row that found no change
  int skip = 0;               // ticks to let pass before the next snapshot
  double pressX = 0, pressY = 0, lastX = 0, lastY = 0;
  bool dragging = false;
};

Helper helper;
std::string privateDir;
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

// An error message that may not carry the address (and its password).
std::string safeMessage(const char* message) {
  std::string m = message ? message : "";
  if (m.find('?') != std::string::npos || m.find("newpass") != std::string::npos || m.find("://") != std::string::npos)
    return "No se pudo cargar la pagina";
  return m.empty() ? "No se pudo cargar la pagina" : m;
}

// A message about the page shown.
void sendAbout(const std::string& kind, const std::string& rest) {
  sendLine(kind + " " + std::to_string(helper.page) + (rest.empty() ? "" : " " + rest));
}

void sendFrame(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const uint8_t* data = cairo_image_surface_get_data(surface);
  if (!data || w <= 0 || h <= 0) return;
  std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
    uint8_t* out = rgba.data() + size_t(y) * size_t(w) * 4;
    for (int x = 0; x < w; ++x) {
      const uint32_t p = row[x];  // premultiplied ARGB in native order
      const uint32_t a = p >> 24;
      auto straight = [a](uint32_t c) { return uint8_t(a == 0 ? 0 : std::min<uint32_t>(255, (c * 255 + a / 2) / a)); };
      out[x * 4 + 0] = straight((p >> 16) & 0xff);
      out[x * 4 + 1] = straight((p >> 8) & 0xff);
      out[x * 4 + 2] = straight(p & 0xff);
      out[x * 4 + 3] = uint8_t(a);
    }
  }
  if (w == helper.lastW && h == helper.lastH && rgba == helper.lastFrame) {
    helper.quiet = std::min(helper.quiet + 1, kMaxQuietTicks);
    return;
  }
  helper.quiet = 0;
  helper.lastW = w, helper.lastH = h;
  helper.lastFrame = std::move(rgba);
  sendAbout("frame", std::to_string(w) + " " + std::to_string(h));
  sendAll(helper.lastFrame.data(), helper.lastFrame.size());
}

void onSnapshot(GObject* source, GAsyncResult* result, gpointer) {
  helper.snapshotBusy = false;
  GError* error = nullptr;
  cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, &error);
  if (surface) {
    sendFrame(surface);
    cairo_surface_destroy(surface);
  } else if (error) {
    g_error_free(error);
  }
  if (helper.reportLoaded) {
    helper.reportLoaded = false;
    helper.loading = false;
    if (!helper.httpError) sendAbout("loaded", "");
  }
}

void snapshot() {
  if (!helper.view || helper.snapshotBusy) return;
  helper.snapshotBusy = true;
  webkit_web_view_get_snapshot(helper.view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
                               onSnapshot, nullptr);
}

void wakeSnapshots() { helper.quiet = helper.skip = 0; }

gboolean onTick(gpointer) {
  if (helper.skip > 0) {
    --helper.skip;
    return G_SOURCE_CONTINUE;
  }
  helper.skip = helper.quiet;
  // While a page loads, its frames are not shown: the first one is the loaded page.
  if (!helper.loading) snapshot();
  return G_SOURCE_CONTINUE;
}

void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer) {
  if (event == WEBKIT_LOAD_STARTED) helper.started = true;
  if (!helper.started) return;  // the end of a load that an open replaced
  if (event == WEBKIT_LOAD_FINISHED && helper.loading) {
    helper.reportLoaded = true;
    if (helper.snapshotBusy) return;  // that snapshot's end reports it
    snapshot();
  } else if (event == WEBKIT_LOAD_COMMITTED) {
    sendAbout("event", "committed");
  }
}

gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error, gpointer) {
  if (!helper.started) return FALSE;
  const int code = error ? error->code : -1;
  if (error && error->domain == WEBKIT_NETWORK_ERROR && code == WEBKIT_NETWORK_ERROR_CANCELLED) {
    sendAbout("event", "cancelled");
  } else {
    sendAbout("error", std::to_string(code == 0 ? -1 : code) + " " + safeMessage(error ? error->message : nullptr));
    helper.httpError = true;  // no "loaded" after an error
  }
  return FALSE;  // the engine's own error page is shown, as a browser does
}

gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    auto* r = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    if (helper.started && webkit_response_policy_decision_is_main_frame_main_resource(r)) {
      const guint status = webkit_uri_response_get_status_code(webkit_response_policy_decision_get_response(r));
      if (status >= 400) {
        helper.httpError = true;
        sendAbout("error", std::to_string(status) + " Error " + std::to_string(status) + " al cargar la pagina");
      }
    }
  } else if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  return FALSE;
}

// The page's process ended (a crash, or a sandbox that cannot start): the page
// fails, rather than waiting for ever.
void onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer) {
  helper.loading = false;
  helper.reportLoaded = false;
  helper.httpError = true;
  sendAbout("error", "-1 El navegador se ha cerrado");
}

WebKitWebView* makeView() {
  WebKitWebContext* context = webkit_web_context_new_ephemeral();
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  // The page's process runs in WebKit's bubblewrap sandbox.
  webkit_web_context_set_sandbox_enabled(context, TRUE);
  WebKitWebsiteDataManager* data = webkit_web_context_get_website_data_manager(context);
  WebKitCookieManager* cookies = webkit_website_data_manager_get_cookie_manager(data);
  webkit_cookie_manager_set_accept_policy(cookies, WEBKIT_COOKIE_POLICY_ACCEPT_NEVER);
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, nullptr));
  g_object_unref(context);
  WebKitSettings* s = webkit_web_view_get_settings(view);
  webkit_settings_set_enable_javascript(s, TRUE);
  webkit_settings_set_enable_html5_local_storage(s, FALSE);
  webkit_settings_set_enable_html5_database(s, FALSE);
  webkit_settings_set_enable_page_cache(s, FALSE);
  webkit_settings_set_enable_developer_extras(s, FALSE);
  webkit_settings_set_enable_write_console_messages_to_stdout(s, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(s, FALSE);
  g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), nullptr);
  g_signal_connect(view, "load-failed", G_CALLBACK(onLoadFailed), nullptr);
  g_signal_connect(view, "decide-policy", G_CALLBACK(onDecidePolicy), nullptr);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(onWebProcessTerminated), nullptr);
  return view;
}

void open(int w, int h, double zoom, const std::string& url) {
  if (!helper.window) {
    helper.window = gtk_offscreen_window_new();
    helper.view = makeView();
    gtk_container_add(GTK_CONTAINER(helper.window), GTK_WIDGET(helper.view));
    gtk_widget_show_all(helper.window);
  }
  gtk_window_resize(GTK_WINDOW(helper.window), w, h);
  gtk_widget_set_size_request(GTK_WIDGET(helper.view), w, h);
  webkit_web_view_set_zoom_level(helper.view, zoom);
  webkit_web_view_stop_loading(helper.view);
  helper.started = false;
  helper.loading = true;
  helper.httpError = false;
  helper.reportLoaded = false;
  helper.lastFrame.clear();
  wakeSnapshots();
  webkit_web_view_load_uri(helper.view, url.c_str());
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

void scrollBy(double dx, double dy) {
  char script[96];
  std::snprintf(script, sizeof script, "window.scrollBy(%.1f,%.1f);", dx, dy);
  webkit_web_view_evaluate_javascript(helper.view, script, -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// A finger that stays put taps; one that moves drags the page under it.
void finger(const std::string& phase, double x, double y) {
  if (!helper.view) return;
  wakeSnapshots();
  const double zoom = webkit_web_view_get_zoom_level(helper.view);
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
    int w = 0, h = 0, used = 0;
    unsigned long page = 0;
    double zoom = 1;
    if (std::sscanf(line.c_str(), "open %lu %d %d %lf %n", &page, &w, &h, &zoom, &used) >= 4 && used > 0 && w > 0 &&
        h > 0 && w <= 4096 && h <= 4096 && zoom > 0.05 && zoom < 20) {
      helper.page = page;
      open(w, h, zoom, line.substr(size_t(used)));
    } else {
      sendLine("error 0 -1 Orden no valida");
    }
  } else if (v == "press" || v == "move" || v == "release") {
    double x = 0, y = 0;
    if (std::sscanf(line.c_str(), "%*s %lf %lf", &x, &y) == 2) finger(v, x, y);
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

void cleanUp() {
  if (xserver > 0) {
    kill(xserver, SIGTERM);
    waitpid(xserver, nullptr, 0);
    xserver = -1;
  }
  if (!privateDir.empty()) nftw(privateDir.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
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
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1600x1600x24", "-nocursor",
           "-auth", (privateDir + "/xauth").c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  return number.empty() ? "" : ":" + number;
}

}  // namespace

int main() {
  prctl(PR_SET_PDEATHSIG, SIGTERM);  // the app's end is the helper's
  signal(SIGPIPE, SIG_IGN);
  const char* tmpdir = getenv("TMPDIR");
  std::string pattern = std::string(tmpdir && *tmpdir ? tmpdir : "/tmp") + "/zelvo-web.XXXXXX";
  if (!mkdtemp(pattern.data())) {
    sendLine("error 0 -1 No se pudo iniciar el navegador");
    return 1;
  }
  privateDir = pattern;
  // The engine writes nothing under the real home or data folders.
  for (const char* sub : {"cache", "config", "data", "state"}) mkdir((privateDir + "/" + sub).c_str(), 0700);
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
  if (!writeAuthority(auth)) {
    cleanUp();
    sendLine("error 0 -1 No se pudo iniciar el navegador");
    return 1;
  }
  const std::string display = startXServer();
  if (display.empty()) {
    cleanUp();
    sendLine("error 0 -1 No se pudo iniciar el navegador");
    return 1;
  }
  setenv("DISPLAY", display.c_str(), 1);
  if (!gtk_init_check(nullptr, nullptr)) {
    cleanUp();
    sendLine("error 0 -1 No se pudo iniciar el navegador");
    return 1;
  }
  helper.loop = g_main_loop_new(nullptr, FALSE);
  g_unix_fd_add(0, G_IO_IN, onInput, nullptr);
  g_unix_signal_add(SIGTERM, onSignal, nullptr);
  g_unix_signal_add(SIGINT, onSignal, nullptr);
  g_timeout_add(kSnapshotMs, onTick, nullptr);
  sendLine("event 0 ready");
  g_main_loop_run(helper.loop);
  if (helper.window) gtk_widget_destroy(helper.window);
  cleanUp();
  return 0;
}
