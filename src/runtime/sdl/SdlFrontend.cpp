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
    if (textInput_)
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
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  auto makeWindow = [&] {
    return SDL_CreateWindow("Zelvo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.windowWidth,
                            options.windowHeight, flags);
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

void SdlFrontend::pollInput(const std::function<void(const InputEvent&)>& sink) {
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
        break;
      // With a logical size set, SDL has already mapped these to canvas points.
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
        mouseDown_ = true;
        in.phase = Phase::Began;
        in.x = float(e.button.x), in.y = float(e.button.y);
        sink(in);
        break;
      case SDL_MOUSEMOTION:
        if (!mouseDown_) break;
        in.phase = Phase::Moved;
        in.x = float(e.motion.x), in.y = float(e.motion.y);
        sink(in);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        mouseDown_ = false;
        in.phase = Phase::Ended;
        in.x = float(e.button.x), in.y = float(e.button.y);
        sink(in);
        break;
      case SDL_TEXTINPUT:
        if (!textInput_) break;
        in.type = InputEvent::Type::Text;
        in.text = e.text.text;
        sink(in);
        break;
      case SDL_KEYDOWN:
        if (!textInput_ || e.key.keysym.sym != SDLK_BACKSPACE) break;
        in.type = InputEvent::Type::Backspace;
        sink(in);
        break;
      default:
        break;
    }
  }
  if (redraw && window_) renderWindow(lastFrame_);
}

void SdlFrontend::renderWindow(const DrawList& frame) {
  // The logical size letterboxes the canvas and maps the mouse to canvas points,
  // but SDL would scale every piece on its own, leaving seams where pieces meet:
  // the frame is drawn at the window's pixel size instead, in the same box.
  SDL_Rect viewport;
  float sx = 1, sy = 1;
  SDL_RenderGetViewport(windowRenderer_, &viewport);
  SDL_RenderGetScale(windowRenderer_, &sx, &sy);
  SDL_RenderSetScale(windowRenderer_, 1, 1);
  SDL_RenderSetViewport(windowRenderer_, nullptr);
  const SDL_Rect canvas{int(std::lround(float(viewport.x) * sx)), int(std::lround(float(viewport.y) * sy)),
                        int(std::lround(float(kCanvasWidth) * sx)), int(std::lround(float(kCanvasHeight) * sy))};
  windowDraw_->setScale(sx, canvas);
  SDL_SetRenderDrawColor(windowRenderer_, 0, 0, 0, 255);
  SDL_RenderClear(windowRenderer_);
  windowDraw_->draw(frame);
  SDL_RenderPresent(windowRenderer_);
  SDL_RenderSetLogicalSize(windowRenderer_, kCanvasWidth, kCanvasHeight);
}

void SdlFrontend::present(const DrawList& frame) {
  if (!window_ && !windowPending_) return;  // headless: nobody looks
  lastFrame_ = frame;
  if (window_) renderWindow(lastFrame_);
}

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

void SdlFrontend::setTextInput(bool on) {
  if (on == textInput_) return;
  textInput_ = on;
  if (windowPending_) return;  // set when the window opens
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

}  // namespace rt
