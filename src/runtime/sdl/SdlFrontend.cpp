#include "runtime/sdl/SdlFrontend.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include <SDL.h>
#include <unistd.h>

#include "runtime/backend/BackendLog.h"
#include "runtime/sdl/PngFile.h"
#include "runtime/sdl/SdlFonts.h"
#include "runtime/sdl/SdlRenderer.h"

namespace rt {

namespace {
bool displayPresent() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

bool startVideo() { return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }

// The GL_RENDERER string of an OpenGL renderer's context (current once the
// renderer exists); empty for other renderers.
std::string glRendererName(SDL_Renderer* r) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return "";
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

// Mesa's OpenGL runs on a GPU through a DRM render node; with none that the
// process may open, it can only be a software rasteriser.
bool gpuReachable() {
  const char* soft = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  if (soft && *soft && std::strcmp(soft, "0") != 0) return false;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
    if (e.path().filename().string().rfind("renderD", 0) == 0 && access(e.path().c_str(), R_OK | W_OK) == 0)
      return true;
  return false;
}

int softwareDriverIndex() {
  for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n; ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, "software") == 0) return i;
  }
  return -1;
}
// SDL's software renderer on a window, drawing into the window's own surface
// (MIT-SHM on X11). Unhinted, SDL would probe OpenGL to choose how that
// surface reaches the screen, loading the very GL stack avoided here.
SDL_Renderer* softwareWindowRenderer(SDL_Window* window) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, softwareDriverIndex(), SDL_RENDERER_SOFTWARE);
}
}  // namespace

bool phoneDisplay(int width, int height, float diagonalDpi) {
  if (height <= width || diagonalDpi <= 0) return false;
  const float inches = std::hypot(float(width), float(height)) / diagonalDpi;
  return inches <= kPhoneInches;
}

bool SdlFrontend::softwareRasteriser(const std::string& glRenderer) {
  std::string name = glRenderer;
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
    if (name.find(soft) != std::string::npos) return true;
  return false;
}

Result<std::unique_ptr<SdlFrontend>> SdlFrontend::create(const SdlFrontendOptions& options) {
  std::unique_ptr<SdlFrontend> f(new SdlFrontend());
  if (auto started = f->start(options); !started) return Failure{started.reason()};
  return f;
}

Result<> SdlFrontend::start(const SdlFrontendOptions& options) {
  images_ = options.images;
  shotScale_ = options.screenshotScale > 0 ? options.screenshotScale : 1;
  if (options.fonts) {
    fonts_ = options.fonts;
  } else {
    ownFonts_ = std::make_unique<SdlFonts>(options.assetsDir);
    fonts_ = ownFonts_.get();
  }

  bool wantWindow = !options.headless && displayPresent();
  if (wantWindow && options.openWindowWhenIdle) {
    // Nothing before the window needs SDL's video: fonts and the software
    // surface do without it.
    windowPending_ = true;
    windowOptions_ = options;
    return Result<>::ok();
  }
  // Unset, SDL probes X11 and Wayland and complains when there is neither.
  if (!wantWindow) setenv("SDL_VIDEODRIVER", "dummy", 1);
  videoStarted_ = startVideo();
  if (videoStarted_ && wantWindow && !openWindow(options)) {
    backendLog(std::string("frontend: no window (") + SDL_GetError() + "), running headless");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    videoStarted_ = startVideo();
  } else if (!videoStarted_ && wantWindow) {
    backendLog(std::string("frontend: no video (") + SDL_GetError() + "), running headless");
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    videoStarted_ = startVideo();
  }
  if (!videoStarted_) return Failure{std::string("SDL video: ") + SDL_GetError()};
  // Text input is on by default in SDL on the desktop; it follows the focus here.
  SDL_StopTextInput();
  windowEvents_ = window_ != nullptr;
  return Result<>::ok();
}

void SdlFrontend::openPendingWindow() {
  windowPending_ = false;
  videoStarted_ = startVideo();
  if (videoStarted_ && openWindow(windowOptions_)) {
    applyKeyboard();
    if (keyboard_)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
    windowEvents_ = true;
    renderWindow(lastFrame_);
    return;
  }
  backendLog(std::string("frontend: no window (") + SDL_GetError() + "), running headless");
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  videoStarted_ = startVideo();
  lastFrame_.clear();
}

bool SdlFrontend::canvasReady() {
  // Made at the first screenshot: a headless run that takes none never holds
  // the 3.6 MB surface.
  if (canvasDraw_) return true;
  if (!canvas_)
    canvas_ =
        SDL_CreateRGBSurfaceWithFormat(0, int(std::lround(float(kCanvasWidth) * shotScale_)),
                                       int(std::lround(float(kCanvasHeight) * shotScale_)), 32, SDL_PIXELFORMAT_RGB888);
  if (canvas_ && !canvasRenderer_) canvasRenderer_ = SDL_CreateSoftwareRenderer(canvas_);
  if (!canvasRenderer_) {
    backendLog(std::string("frontend: no software surface: ") + SDL_GetError());
    return false;
  }
  canvasDraw_ = std::make_unique<SdlRenderer>(canvasRenderer_, *fonts_, images_);
  canvasDraw_->setScale(shotScale_, SDL_Rect{0, 0, canvas_->w, canvas_->h});
  return true;
}

bool SdlFrontend::openWindow(const SdlFrontendOptions& options) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  // A phone's window fills its display, in portrait, at the display's own pixel density.
  SDL_Rect display{0, 0, options.windowWidth, options.windowHeight};
  float ddpi = 0;
  const bool bounds = SDL_GetDisplayBounds(0, &display) == 0;
  if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) != 0) ddpi = 0;
  phone_ = options.phone || (bounds && phoneDisplay(display.w, display.h, ddpi));
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
  const Uint32 flags =
      (phone_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_RESIZABLE) | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  const int width = phone_ && bounds ? display.w : options.windowWidth;
  const int height = phone_ && bounds ? display.h : options.windowHeight;
  if (phone_) backendLog("frontend: a phone's screen, " + std::to_string(width) + " x " + std::to_string(height));
  auto makeWindow = [&] {
    return SDL_CreateWindow("Zelvo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  };
  window_ = makeWindow();
  if (!window_) return false;
  // OpenGL on a software rasteriser (Mesa's llvmpipe on a machine without a GPU)
  // draws no faster than SDL's own software renderer and brings a GL stack of
  // some 100 MB and its threads with it. Without a GPU, OpenGL is not tried;
  // with one, a GL context that turns out to be a software rasteriser is
  // replaced (its libraries stay loaded) by a window made again without GL,
  // hidden until then. A renderer asked for by SDL_RENDER_DRIVER is kept.
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const bool choose = !(asked && *asked);
  if (choose && !gpuReachable()) {
    backendLog("frontend: no GPU, drawing with SDL's software renderer");
    windowRenderer_ = softwareWindowRenderer(window_);
  } else {
    windowRenderer_ = SDL_CreateRenderer(window_, -1, 0);
    const std::string gl = windowRenderer_ ? glRendererName(windowRenderer_) : "";
    if (windowRenderer_ && choose && softwareRasteriser(gl)) {
      backendLog("frontend: OpenGL is " + gl + ", drawing with SDL's software renderer");
      SDL_DestroyRenderer(windowRenderer_);
      SDL_DestroyWindow(window_);
      windowRenderer_ = nullptr;
      window_ = makeWindow();
      if (!window_) return false;
      windowRenderer_ = softwareWindowRenderer(window_);
    }
  }
  if (!windowRenderer_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  SDL_RenderSetLogicalSize(windowRenderer_, kCanvasWidth, kCanvasHeight);
  windowDraw_ = std::make_unique<SdlRenderer>(windowRenderer_, *fonts_, images_);
  SDL_ShowWindow(window_);
  return true;
}

SdlFrontend::~SdlFrontend() {
  // Textures go before their renderers, renderers before their targets.
  windowDraw_.reset();
  canvasDraw_.reset();
  if (windowRenderer_) SDL_DestroyRenderer(windowRenderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (canvasRenderer_) SDL_DestroyRenderer(canvasRenderer_);
  if (canvas_) SDL_FreeSurface(canvas_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::optional<std::pair<int, int>> SdlFrontend::windowPixelSize() const {
  if (windowPending_) return std::make_pair(windowOptions_.windowWidth, windowOptions_.windowHeight);
  if (!windowRenderer_) return std::nullopt;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(windowRenderer_, &w, &h) != 0) return std::nullopt;
  return std::make_pair(w, h);
}

std::string SdlFrontend::windowRendererName() const {
  SDL_RendererInfo info;
  if (!windowRenderer_ || SDL_GetRendererInfo(windowRenderer_, &info) != 0) return "";
  return info.name;
}

void SdlFrontend::touchEvent(Phase phase, float x, float y, const std::function<void(const InputEvent&)>& sink) {
  // A touch keeps the lift it began with: the keyboard coming or going under the
  // finger does not move where the touch is.
  if (phase == Phase::Began) touchLift_ = lift_;
  InputEvent in;
  in.phase = phase;
  in.x = x, in.y = y + touchLift_;
  sink(in);
}

std::pair<float, float> SdlFrontend::fingerToCanvas(float fx, float fy) const {
  // A finger's place is a fraction of the window; with a logical size set, SDL's
  // renderer has already made it a fraction of the canvas's letterboxed box.
  return {fx * float(kCanvasWidth), fy * float(kCanvasHeight)};
}

void SdlFrontend::pollInput(const std::function<void(const InputEvent&)>& sink) {
  if (quitRequested_.exchange(false)) {
    InputEvent quit;
    quit.type = InputEvent::Type::Quit;
    sink(quit);
  }
  if (windowPending_) return;  // no window, no input yet
  bool redraw = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    InputEvent in;
    switch (e.type) {
      case SDL_QUIT:
        in.type = InputEvent::Type::Quit;
        sink(in);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) redraw = true;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) applyKeyboard();
        break;
      // With a logical size set, SDL has already mapped these to canvas points.
      // A finger's mouse copies are dropped: the finger itself is the touch.
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || pointer_ != Pointer::None)
          break;
        pointer_ = Pointer::Mouse;
        touchEvent(Phase::Began, float(e.button.x), float(e.button.y), sink);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || pointer_ != Pointer::Mouse) break;
        touchEvent(Phase::Moved, float(e.motion.x), float(e.motion.y), sink);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || pointer_ != Pointer::Mouse)
          break;
        pointer_ = Pointer::None;
        touchEvent(Phase::Ended, float(e.button.x), float(e.button.y), sink);
        break;
      // The first finger down is the touch until it lifts; the touches SDL makes
      // from the mouse are dropped, the mouse itself being taken above.
      case SDL_FINGERDOWN: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || pointer_ != Pointer::None) break;
        pointer_ = Pointer::Finger;
        touchId_ = e.tfinger.touchId, fingerId_ = e.tfinger.fingerId;
        auto [x, y] = fingerToCanvas(e.tfinger.x, e.tfinger.y);
        touchEvent(Phase::Began, x, y, sink);
        break;
      }
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        if (pointer_ != Pointer::Finger || e.tfinger.touchId != touchId_ || e.tfinger.fingerId != fingerId_) break;
        const bool up = e.type == SDL_FINGERUP;
        if (up) pointer_ = Pointer::None;
        auto [x, y] = fingerToCanvas(e.tfinger.x, e.tfinger.y);
        touchEvent(up ? Phase::Ended : Phase::Moved, x, y, sink);
        break;
      }
      case SDL_TEXTINPUT:
        if (!keyboard_) break;
        in.type = InputEvent::Type::Text;
        in.text = e.text.text;
        sink(in);
        break;
      case SDL_KEYDOWN:
        if (!keyboard_ || e.key.keysym.sym != SDLK_BACKSPACE) break;
        in.type = InputEvent::Type::Backspace;
        sink(in);
        break;
      default:
        break;
    }
  }
  if (redraw && window_) renderWindow(lastFrame_);
}

bool SdlFrontend::feedFinger(Phase phase, int finger, float x, float y) {
  if (windowPending_ || finger < 0) return false;
  // Back from canvas points to SDL's finger position, 0 to 1 across the window.
  float fx = x / float(kCanvasWidth), fy = y / float(kCanvasHeight);
  int wx = int(std::lround(x)), wy = int(std::lround(y - lift_));
  if (window_) {
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_RenderLogicalToWindow(windowRenderer_, x, y - lift_, &wx, &wy);
    fx = float(wx) / float(std::max(w, 1)), fy = float(wy) / float(std::max(h, 1));
  }
  SDL_Event e{};
  e.type = phase == Phase::Began ? SDL_FINGERDOWN : phase == Phase::Moved ? SDL_FINGERMOTION : SDL_FINGERUP;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  e.tfinger.x = fx, e.tfinger.y = fy;
  e.tfinger.pressure = phase == Phase::Ended ? 0 : 1;
  e.tfinger.windowID = window_ ? SDL_GetWindowID(window_) : 0;
  // SDL's touch backends copy the first finger as the mouse (SDL_TOUCH_MOUSEID),
  // the copy queued before the finger; the copy's mapping to canvas points then
  // comes from the renderer, as for the mouse.
  if (finger == 0) {
    SDL_Event m{};
    if (phase == Phase::Moved) {
      m.type = SDL_MOUSEMOTION;
      m.motion.which = SDL_TOUCH_MOUSEID;
      m.motion.windowID = e.tfinger.windowID;
      m.motion.x = wx, m.motion.y = wy;
      m.motion.state = SDL_BUTTON_LMASK;
    } else {
      m.type = phase == Phase::Began ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      m.button.which = SDL_TOUCH_MOUSEID;
      m.button.windowID = e.tfinger.windowID;
      m.button.button = SDL_BUTTON_LEFT;
      m.button.state = phase == Phase::Began ? SDL_PRESSED : SDL_RELEASED;
      m.button.clicks = 1;
      m.button.x = wx, m.button.y = wy;
    }
    if (SDL_PushEvent(&m) < 0) return false;
  }
  return SDL_PushEvent(&e) >= 0;
}

SDL_Rect SdlFrontend::canvasPixels(float& scale) const {
  // The logical size letterboxes the canvas: its viewport is in canvas points,
  // the render scale is pixels per point.
  SDL_Rect viewport;
  float sx = 1, sy = 1;
  SDL_RenderGetViewport(windowRenderer_, &viewport);
  SDL_RenderGetScale(windowRenderer_, &sx, &sy);
  scale = sx;
  return SDL_Rect{int(std::lround(float(viewport.x) * sx)), int(std::lround(float(viewport.y) * sy)),
                  int(std::lround(float(kCanvasWidth) * sx)), int(std::lround(float(kCanvasHeight) * sy))};
}

void SdlFrontend::applyKeyboard() {
  lift_ = 0;
  if (!window_ || !keyboard_) return;
  float scale = 1;
  const SDL_Rect canvas = canvasPixels(scale);
  if (phone_) {
    // A phone's keyboard covers the lower part of its screen.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(windowRenderer_, &w, &h);
    const float keyboardTop = (float(h) * (1 - kKeyboardShare) - float(canvas.y)) / scale;
    lift_ = liftAboveKeyboard(*keyboard_, keyboardTop);
  }
  // The field's box in window coordinates, where an input method shows its candidates.
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  SDL_RenderLogicalToWindow(windowRenderer_, keyboard_->x, keyboard_->y - lift_, &x1, &y1);
  SDL_RenderLogicalToWindow(windowRenderer_, keyboard_->x + keyboard_->w, keyboard_->y + keyboard_->h - lift_, &x2,
                            &y2);
  SDL_Rect field{x1, y1, x2 - x1, y2 - y1};
  SDL_SetTextInputRect(&field);
}

void SdlFrontend::renderWindow(const DrawList& frame) {
  // The logical size letterboxes the canvas and maps the mouse to canvas points,
  // but SDL would scale every piece on its own, leaving seams where pieces meet:
  // the frame is drawn at the window's pixel size instead, in the same box.
  float sx = 1;
  SDL_Rect canvas = canvasPixels(sx);
  SDL_RenderSetScale(windowRenderer_, 1, 1);
  SDL_RenderSetViewport(windowRenderer_, nullptr);
  canvas.y -= int(std::lround(lift_ * sx));
  SDL_SetRenderDrawColor(windowRenderer_, 0, 0, 0, 255);
  SDL_RenderClear(windowRenderer_);
  // Where the window is not the canvas's shape, the screen's background (its
  // first, whole-canvas piece) fills the window rather than black bars.
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(windowRenderer_, &w, &h);
  windowDraw_->setScale(sx, SDL_Rect{0, 0, canvas.w, canvas.h});
  if ((canvas.x > 0 || canvas.y != 0 || canvas.w < w || canvas.h < h) && !frame.empty() &&
      windowDraw_->covers(frame.front(), canvas.w, canvas.h)) {
    windowDraw_->setScale(sx, SDL_Rect{0, 0, w, h});
    DrawCommand background = frame.front();
    background.x = 0, background.y = 0, background.w = float(w) / sx, background.h = float(h) / sx;
    windowDraw_->draw(DrawList{background});
  }
  windowDraw_->setScale(sx, canvas);
  windowDraw_->draw(frame);
  SDL_RenderPresent(windowRenderer_);
  SDL_RenderSetLogicalSize(windowRenderer_, kCanvasWidth, kCanvasHeight);
}

void SdlFrontend::noteShownFonts(const DrawList& frame) {
  // Measured at their canvas size, drawn in the window at its own pixel size.
  float scale = 0;
  if (window_) canvasPixels(scale);
  fonts_->newFrame();
  for (const DrawCommand& c : frame) {
    if (c.kind != DrawKind::Text || c.text.empty()) continue;
    fonts_->shown(c.font, c.fontSize);
    if (scale > 0) fonts_->shown(c.font, c.fontSize * scale);
  }
}

void SdlFrontend::present(const DrawList& frame) {
  noteShownFonts(frame);
  if (!window_ && !windowPending_) return;  // headless: nobody looks
  lastFrame_ = frame;
  if (window_) renderWindow(lastFrame_);
}

bool SdlFrontend::warm(const DrawCommand& c) {
  if (windowPending_) return false;
  if (window_) windowDraw_->prepare(c);
  return true;
}

size_t SdlFrontend::windowDecodedAssets() const { return windowDraw_ ? windowDraw_->decodedAssets() : 0; }

bool SdlFrontend::renderSoftware(const DrawList& frame) {
  if (!canvasReady()) return false;
  // Screens open with a full-canvas background: clearing first would write
  // every pixel twice.
  if (frame.empty() || !canvasDraw_->covers(frame.front(), canvas_->w, canvas_->h)) {
    SDL_SetRenderDrawColor(canvasRenderer_, 0, 0, 0, 255);
    SDL_RenderClear(canvasRenderer_);
  }
  canvasDraw_->draw(frame);
  SDL_RenderFlush(canvasRenderer_);
  return true;
}

bool SdlFrontend::screenshot(const DrawList& frame, const std::string& path) {
  if (!renderSoftware(frame)) return false;
  // The canvas is SDL_PIXELFORMAT_RGB888, written as it lies in memory.
  if (SDL_MUSTLOCK(canvas_)) SDL_LockSurface(canvas_);
  const Result<> written = writePng(path, static_cast<const uint8_t*>(canvas_->pixels), canvas_->w, canvas_->h,
                                    canvas_->pitch, PngRows::Xrgb32);
  if (SDL_MUSTLOCK(canvas_)) SDL_UnlockSurface(canvas_);
  if (!written) backendLog("frontend: cannot write " + path + ": " + written.reason());
  return bool(written);
}

void SdlFrontend::waitInput(int ms) {
  if (ms <= 0) return;
  // Before the loop sleeps: fonts of a screen that was left are not kept open.
  // It wakes once more when the last of them can go.
  if (const std::optional<int> next = fonts_->closeIdle()) ms = std::min(ms, std::max(*next, 1));
  if (windowPending_ && ms >= kIdleOpenMs) {
    const auto start = std::chrono::steady_clock::now();
    openPendingWindow();
    ms -= int(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    if (ms <= 0) return;
  }
  if (window_) {
    {
      std::lock_guard lock(wakeMutex_);
      if (std::exchange(woken_, false)) return;
    }
    SDL_WaitEventTimeout(nullptr, ms);
    return;
  }
  std::unique_lock lock(wakeMutex_);
  wakeCv_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return woken_; });
  woken_ = false;
}

void SdlFrontend::requestQuit() {
  quitRequested_ = true;
  wake();
}

void SdlFrontend::wake() {
  {
    std::lock_guard lock(wakeMutex_);
    woken_ = true;
  }
  wakeCv_.notify_one();
  if (windowEvents_) {
    // SDL's event queue is safe to push to from any thread; pollInput drops it.
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    SDL_PushEvent(&e);
  }
}

void SdlFrontend::setKeyboard(const std::optional<KeyboardRequest>& field) {
  const bool was = keyboard_.has_value();
  keyboard_ = field;
  if (windowPending_) return;  // set when the window opens
  applyKeyboard();             // the next frame is drawn with the lift
  if (field && !was)
    SDL_StartTextInput();
  else if (!field && was)
    SDL_StopTextInput();
}

}  // namespace rt
